#include "plugin/CubeWriter.h"

#include "plugin/FixedDecimal.h"
#include "plugin/TemporaryCubeFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

// The .cube text as written:
//   TITLE "<title>"              only for a non-empty title; quotes and line breaks become blanks
//   # <description line>         one per line of a non-empty description
//   # Created: <local time>      %Y-%m-%d %H:%M:%S
//   # Generator: Mireth OpenFX Plugin by Orrin Labs
//   <empty line>
//   LUT_3D_SIZE <N>
//   <empty line>
//   <R> <G> <B>                  N³ lines, red index fastest, then green, then blue
// Every line ends with one line feed. Numbers are fixed-point with exactly `precision` digits,
// correctly rounded, and never depend on the process locale (see FixedDecimal.h).
namespace zv {
namespace {

constexpr int kMinPrecision = 1;
constexpr int kMaxPrecision = 16;

void appendTitle(std::string& text, const std::string& title) {
    if (title.empty())
        return;
    std::string clean = title;
    for (char& c : clean) {
        if (c == '"' || c == '\r' || c == '\n')
            c = ' ';
    }
    text += "TITLE \"" + clean + "\"\n";
}

// One comment line per line of the description; a final line feed adds no empty comment.
void appendDescription(std::string& text, const std::string& description) {
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find('\n', start);
        if (end == std::string::npos)
            end = description.size();
        text += "# ";
        text.append(description, start, end - start);
        text += '\n';
        start = end + 1;
    }
}

bool appendCreated(std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return false;
    char stamp[100];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    if (length == 0)
        return false;
    text += "# Created: ";
    text.append(stamp, length);
    text += '\n';
    return true;
}

// Appends one line per entry of the table, its numbers with P digits after the point.
template <int P> void appendEntries(std::string& text, const std::vector<float>& lut) {
    constexpr std::size_t kLineMax = 3 * kFixedDecimalMaxChars + 3;
    // Sized for graded colours (one integer digit, no sign); wider numbers make the text grow.
    std::size_t end = text.size();
    text.resize(end + lut.size() / 3 * (3 * (P + 3)) + kLineMax);
    for (std::size_t i = 0; i < lut.size(); i += 3) {
        if (text.size() - end < kLineMax)
            text.resize(text.size() + std::max(text.size() / 2, kLineMax));
        char* const start = text.data() + end;
        char* out = writeFixedDecimal<P>(start, lut[i]);
        *out++ = ' ';
        out = writeFixedDecimal<P>(out, lut[i + 1]);
        *out++ = ' ';
        out = writeFixedDecimal<P>(out, lut[i + 2]);
        *out++ = '\n';
        end += static_cast<std::size_t>(out - start);
    }
    text.resize(end);
}

using EntryWriter = void (*)(std::string&, const std::vector<float>&);

template <int... P>
constexpr std::array<EntryWriter, sizeof...(P)> entryWriters(std::integer_sequence<int, P...>) {
    return {&appendEntries<P + kMinPrecision>...};
}

constexpr std::array<EntryWriter, kMaxPrecision - kMinPrecision + 1> kEntryWriters =
    entryWriters(std::make_integer_sequence<int, kMaxPrecision - kMinPrecision + 1>{});

bool compose(std::string& text, const std::string& title, const std::string& description, int size,
             const std::vector<float>& lut, int precision) {
    appendTitle(text, title);
    appendDescription(text, description);
    if (!appendCreated(text))
        return false;
    text += "# Generator: Mireth OpenFX Plugin by Orrin Labs\n\nLUT_3D_SIZE ";
    text += std::to_string(size);
    text += "\n\n";
    kEntryWriters[static_cast<std::size_t>(precision - kMinPrecision)](text, lut);
    return true;
}

bool tableIsWritable(int size, const std::vector<float>& lut) {
    std::uint64_t count = 0;
    const auto n = static_cast<std::uint64_t>(size);
    if (__builtin_mul_overflow(n, n, &count) || __builtin_mul_overflow(count, n, &count) ||
        __builtin_mul_overflow(count, std::uint64_t{3}, &count))
        return false;
    if (lut.size() != count)
        return false;
    for (const float v : lut) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

bool CubeWriter::write(const std::string& path, const std::string& title,
                       const std::string& description, int size, const std::vector<float>& lut,
                       int precision, const std::function<bool()>& commitCheck) {
    if (precision < kMinPrecision || precision > kMaxPrecision || size < 2 || path.empty() ||
        !tableIsWritable(size, lut))
        return false;
    try {
        std::string text;
        if (!compose(text, title, description, size, lut, precision))
            return false;

        const std::filesystem::path target(path);
        if (target.has_parent_path()) {
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
            if (ec)
                return false;
        }
        TemporaryCubeFile file;
        if (!file.create(target))
            return false;
        return file.publish(target, text, commitCheck);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace zv
