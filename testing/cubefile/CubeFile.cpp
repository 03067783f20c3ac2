/*
 * Reads a 3D .cube file into a CubeFile for the tests. read loads the whole file in binary and
 * hands it to parse, which walks it line by line. parse takes TITLE and LUT_3D_SIZE, skips other
 * keyword lines, and collects entry lines as three floats. The first malformed line stops parsing
 * with a message naming the line, and after the loop the entry count is checked against size³.
 * largestDifferenceOnSharedLattice then compares two parsed tables at the lattice points they
 * share.
 */
#include "testing/cubefile/CubeFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace zv::test {
namespace {

// Far beyond any LUT we write; keeps size³ well inside the counters.
constexpr int kLargestSize = 1024;

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits a line on runs of white space; a line of nothing but white space gives an empty vector.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!(line = trimmed(line)).empty()) {
        std::size_t end = 0;
        while (end < line.size() && !isSpace(line[end]))
            ++end;
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return fields;
}

// The whole field as a number, independent of the locale.
template <typename T> bool parseNumber(std::string_view field, T& value) {
    const char* end = field.data() + field.size();
    // std::from_chars rejects a leading '+' and leading white space, so "+0.5" is not accepted as
    // a number here.
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

CubeFile CubeFile::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CubeFile cube;
        cube.error = path.string() + ": cannot be read";
        return cube;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(text, path.string());
}

CubeFile CubeFile::parse(std::string_view text, const std::string& name) {
    CubeFile cube;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        cube.error = name + ", line " + std::to_string(lineNumber) + ": " + what;
        return cube;
    };
    while (!text.empty()) {
        // find returns npos on a last line without a newline, and min turns that into the text's
        // length.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        // end + 1 skips the newline; min keeps a final line without one from stepping past the
        // end.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        // The line is trimmed and not empty, so fields has at least one element and fields[0] is
        // valid.
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields[0] == "TITLE") {
            // The title is cut from the raw line, so its inner spaces survive. Only one pair of
            // surrounding quotes is removed.
            std::string_view title = trimmed(line.substr(fields[0].size()));
            if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
                title = title.substr(1, title.size() - 2);
            cube.title = title;
            continue;
        }
        if (fields[0] == "LUT_3D_SIZE") {
            // A second LUT_3D_SIZE line overwrites the first. A malformed value such as "33x"
            // fails even though from_chars has already read 33.
            if (fields.size() != 2 || !parseNumber(fields[1], cube.size) || cube.size < 2 ||
                cube.size > kLargestSize)
                return fail("LUT_3D_SIZE must be a whole number from 2 to " +
                            std::to_string(kLargestSize));
            continue;
        }
        // This runs after the TITLE and LUT_3D_SIZE checks, so only the remaining keyword lines,
        // such as DOMAIN_MIN, are skipped here.
        if (std::isalpha(static_cast<unsigned char>(line.front())))
            continue; // another keyword line; none of them changes the entries
        if (cube.size == 0)
            return fail("an entry before LUT_3D_SIZE");
        std::array<float, 3> entry{};
        if (fields.size() != 3 || !parseNumber(fields[0], entry[0]) ||
            !parseNumber(fields[1], entry[1]) || !parseNumber(fields[2], entry[2]))
            return fail("not three numbers");
        cube.entries.push_back(entry);
    }
    // size is at most 1024 whenever it is non-zero, so size³ is at most 2^30 and cannot overflow.
    const auto expected = static_cast<std::size_t>(cube.size) * cube.size * cube.size;
    if (cube.size == 0)
        cube.error = name + ": no LUT_3D_SIZE";
    else if (cube.entries.size() != expected)
        cube.error = name + ": " + std::to_string(cube.entries.size()) +
                     " entries where LUT_3D_SIZE " + std::to_string(cube.size) + " needs " +
                     std::to_string(expected);
    return cube;
}

double largestDifferenceOnSharedLattice(const CubeFile& fine, const CubeFile& coarse) {
    // The size < 2 test guards the division by zero. Example: fine 33 and coarse 17 give 32 % 16
    // == 0, so step is 2; fine 33 and coarse 12 give 32 % 11 != 0, so the result is infinity.
    if (!fine.ok() || !coarse.ok() || coarse.size < 2 || (fine.size - 1) % (coarse.size - 1) != 0)
        return std::numeric_limits<double>::infinity();
    const int step = (fine.size - 1) / (coarse.size - 1);
    double largest = 0;
    // The largest fine index is (coarse.size - 1) * step, which equals fine.size - 1, so both
    // tables' corners are compared.
    for (int b = 0; b < coarse.size; ++b)
        for (int g = 0; g < coarse.size; ++g)
            for (int r = 0; r < coarse.size; ++r)
                for (std::size_t c = 0; c < 3; ++c)
                    largest =
                        std::max(largest, double(std::abs(fine.at(r * step, g * step, b * step)[c] -
                                                          coarse.at(r, g, b)[c])));
    return largest;
}

} // namespace zv::test
