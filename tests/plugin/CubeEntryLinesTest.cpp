#include "plugin/CubeEntryLines.h"

#include "EntryLineWays.h"
#include "plugin/CubeEntryLinesInternal.h"

#include <bit>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace zv {
namespace {

constexpr char kUntouched = '\x7f';

// The text of the lines, checking that nothing was stored further than the slack allows.
std::string formatted(char* (*format)(char*, const float*, std::size_t, int),
                      const std::vector<float>& values, int precision) {
    const std::size_t lines = values.size() / 3;
    std::string buffer(lines * 3 * (kFixedDecimalMaxChars + 1) + kEntryLinesSlack + 64, kUntouched);
    char* end = format(buffer.data(), values.data(), lines, precision);
    if (end == nullptr)
        return "(none)";
    const auto length = static_cast<std::size_t>(end - buffer.data());
    for (std::size_t i = length + kEntryLinesSlack; i < buffer.size(); ++i) {
        if (buffer[i] != kUntouched) {
            ADD_FAILURE() << "stored past the slack at precision " << precision;
            break;
        }
    }
    return buffer.substr(0, length);
}

// Where two texts first differ, as the lines there: whole texts are too long for a failure
// message.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return {};
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t line = actual.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t start = line == std::string::npos ? 0 : line + 1;
    return "differs at byte " + std::to_string(at) + ": \"" + actual.substr(start, 80) +
           "\" instead of \"" + expected.substr(start, 80) + "\"";
}

// Values meant for the four-lines-at-a-time path and every kind it must leave to the scalar one,
// mixed so that groups of four lines hold both; the count is no multiple of four lines.
std::vector<float> mixedValues() {
    std::vector<float> values = {
        0.0f,
        0.5f,
        1.0f, // plain
        0.125f,
        0.375f,
        0.0625f, // exact ties at low precision
        9.5f,
        9.999999f,
        std::nextafter(10.0f, 0.0f), // round into a tenth digit
        -0.0f,
        -0.25f,
        0.75f, // signs
        10.0f,
        123.456f,
        std::numeric_limits<float>::max(), // several integer digits
        1e-45f,
        std::numeric_limits<float>::min(),
        1e-7f, // subnormal and tiny
        0.99999994f,
        0.099999994f,
        0.049999997f, // just below a carry
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> colour(0.0f, 1.0f);
    std::uniform_real_distribution<float> graded(-0.02f, 1.3f);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_int_distribution<int> pick(0, 99);
    while (values.size() < 3 * 20001) {
        const int kind = pick(random);
        float v = kind < 80 ? colour(random) : kind < 95 ? graded(random) : 0.0f;
        if (kind >= 95) {
            v = std::bit_cast<float>(bits(random));
            if (!std::isfinite(v))
                v = 0.25f;
        }
        values.push_back(v);
    }
    // Ties at every precision: odd multiples of 2^-k land on a half at precision k - 1 and below.
    for (int k = 1; k <= 24; ++k)
        values.push_back(std::ldexp(2.0f * static_cast<float>(k) + 1.0f, -k - 1));
    values.resize(values.size() / 3 * 3);
    return values;
}

TEST(CubeEntryLines, TheVectorWayWritesWhatTheScalarWayWrites) {
    const std::vector<float> values = mixedValues();
    for (int precision = 1; precision <= 16; ++precision) {
        const std::string vector = formatted(formatEntryLinesVector, values, precision);
        if (precision > kVectorEntryMaxPrecision) {
            EXPECT_EQ(vector, "(none)") << "at precision " << precision;
            continue;
        }
        if (vector == "(none)")
            GTEST_SKIP() << "this processor has no vector instructions (AVX2)";
        EXPECT_EQ(firstDifference(vector, formatted(formatEntryLinesScalar, values, precision)), "")
            << "at precision " << precision;
    }
}

// The lines as the C library writes them in the C locale ("%.*f" of the float widened to a
// double: correctly rounded, ties to even): a reference that shares nothing with the writer.
std::string printedLines(const std::vector<float>& values, int precision) {
    std::string text;
    char number[128];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int length =
            std::snprintf(number, sizeof number, "%.*f", precision, static_cast<double>(values[i]));
        text.append(number, static_cast<std::size_t>(length));
        text += i % 3 == 2 ? '\n' : ' ';
    }
    return text;
}

class CubeEntryLinesWay : public test::EachEntryLineWay {};

// Whichever way the writer takes, its lines are the C library's.
TEST_P(CubeEntryLinesWay, WritesWhatTheCLibraryWrites) {
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const std::vector<float> values = mixedValues();
    for (int precision = 1; precision <= 16; ++precision)
        EXPECT_EQ(firstDifference(formatted(formatEntryLines, values, precision),
                                  printedLines(values, precision)),
                  "")
            << "at precision " << precision;
}

TEST(CubeEntryLines, FirstLinesAsInTheFile) {
    const std::vector<float> values = {0.0f, 0.5f, 1.0f, 0.25f, -0.125f, 12.5f};
    EXPECT_EQ(formatted(formatEntryLines, values, 3), "0.000 0.500 1.000\n0.250 -0.125 12.500\n");
    EXPECT_EQ(formatted(formatEntryLines, {}, 3), "");
}

// A host may change the rounding mode or flush subnormals; the text must not change with them.
TEST_P(CubeEntryLinesWay, HostFloatingPointModesChangeNothing) {
    const std::vector<float> values = mixedValues();
    std::vector<std::string> expected;
    for (int precision = 1; precision <= 16; ++precision)
        expected.push_back(formatted(formatEntryLinesScalar, values, precision));
    const int rounding = std::fegetround();
#if defined(__x86_64__)
    const unsigned int control = _mm_getcsr();
    _mm_setcsr(control | 0x8040); // flush to zero, subnormals are zero
#endif
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (int precision = 1; precision <= 16; ++precision)
            EXPECT_EQ(firstDifference(formatted(formatEntryLines, values, precision),
                                      expected[static_cast<std::size_t>(precision - 1)]),
                      "")
                << "at precision " << precision << " in rounding mode " << mode;
    }
    std::fesetround(rounding);
#if defined(__x86_64__)
    _mm_setcsr(control);
#endif
}

ZV_FOR_EACH_ENTRY_LINE_WAY(CubeEntryLinesWay);

} // namespace
} // namespace zv
