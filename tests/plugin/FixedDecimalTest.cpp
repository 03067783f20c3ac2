/*
 * Checks writeFixedDecimal, whose precision is a template argument, against std::to_chars in fixed
 * notation at every precision from 1 to 16. reference gives the expected text, written picks the
 * template instance for a runtime precision, and the one test compares the two over hand-picked,
 * swept and random floats.
 */
#include "plugin/FixedDecimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

std::string reference(float value, int precision) {
    char text[kFixedDecimalMaxChars];
    // The float widens to double exactly, so to_chars rounds the true binary value; a text longer
    // than the writer's buffer becomes "(too long)".
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                      std::chars_format::fixed, precision);
    return result.ec == std::errc() ? std::string(text, result.ptr) : "(too long)";
}

template <int... P>
std::string writtenAt(float value, int precision, std::integer_sequence<int, P...>) {
    char text[kFixedDecimalMaxChars];
    char* end = text;
    ((precision == P + 1 ? (end = writeFixedDecimal<P + 1>(text, value), true) : false) || ...);
    return std::string(text, end);
}

std::string written(float value, int precision) {
    return writtenAt(value, precision, std::make_integer_sequence<int, 16>{});
}

// The integer path must give the standard library's text for every value: exact ties both ways,
// values that round up into a new digit, both sides of the point where the integer path hands
// over to the general conversion, subnormals, signed zeros and random bit patterns.
TEST(FixedDecimal, WritesWhatTheStandardLibraryWrites) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.5f,
                                 0.25f,
                                 0.75f,
                                 0.125f,
                                 0.375f,
                                 -0.625f,
                                 9.5f,
                                 0.99999994f,
                                 0.099999994f,
                                 9.999999f,
                                 -1e-20f,
                                 1.0f,
                                 1e-45f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 1844.6744f,
                                 1844.6745f,
                                 16777216.0f,
                                 1.8446744e19f,
                                 1.8446746e19f};
    // Powers of two from 2^-40 to 2^70 times a few mantissas, each with the next float toward
    // zero, so values just below a power, where rounding carries into a new digit, are covered.
    for (int e = -40; e <= 70; ++e) {
        for (float m : {1.0f, 1.5f, 1.25f, 1.9999999f}) {
            values.push_back(std::ldexp(m, e));
            values.push_back(std::nextafter(std::ldexp(m, e), 0.0f));
        }
    }
    // Fixed seeds give the same values on every run; whole bit patterns reach any finite float,
    // and the colour range adds pixel values just outside 0 to 1.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> colour(-0.25f, 1.25f);
    while (values.size() < 40000) {
        const float v = std::bit_cast<float>(bits(random));
        if (std::isfinite(v))
            values.push_back(v);
        values.push_back(colour(random));
    }
    for (int precision = 1; precision <= 16; ++precision) {
        for (const float v : values)
            ASSERT_EQ(written(v, precision), reference(v, precision))
                << std::hexfloat << v << " at precision " << precision;
    }
}

} // namespace
} // namespace zv
