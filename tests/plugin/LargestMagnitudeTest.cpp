/*
 * Checks largestMagnitude, the largest absolute value in a float array, against a plain loop for
 * the scalar and the vector way, switching ways through takeEntryLineWayForTesting. Results are
 * compared bit for bit, so -0.0 where +0.0 is expected also fails; a separate test only asks that
 * an infinity or NaN anywhere gives an answer that is not finite.
 */
#include "plugin/LargestMagnitude.h"

#include "plugin/CubeWriterInternal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

// The reference: one value after the other.
float plainLargest(const std::vector<float>& values) {
    // Starting from +0.0 makes an empty array give 0, and fabs turns -0.0 into +0.0, so an array
    // of negative zeros gives +0.0.
    float most = 0.0f;
    for (const float v : values)
        most = std::max(most, std::fabs(v));
    return most;
}

// largestMagnitude the scalar way, and the vector way where the processor has it.
std::vector<float> eachWay(const std::vector<float>& values) {
    std::vector<float> results;
    // A way the processor lacks is not taken, so results holds one or two answers.
    for (const EntryLineWay way : {EntryLineWay::scalar, EntryLineWay::vector}) {
        if (takeEntryLineWayForTesting(way))
            results.push_back(largestMagnitude(values.data(), values.size()));
    }
    // Back to the vector way, the default, so later tests do not run on the scalar way.
    takeEntryLineWayForTesting(EntryLineWay::vector);
    return results;
}

// Lengths around the ways' lane counts (16 and 32), so that the largest value falls in a full
// group and in the tail.
constexpr std::size_t kLengths[] = {1, 2, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 100, 1000};

// Both ways give what the plain loop gives, bit for bit, wherever the largest value sits.
TEST(LargestMagnitude, BothWaysGiveWhatAPlainLoopGives) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    // The kinds cover a negative value winning by its magnitude, the largest finite float,
    // denormals, and zeros, where the answer must be +0.0 even when every value is -0.0.
    const struct {
        const char* name;
        float filler;
        float largest;
    } kinds[] = {
        {"positive", 0.25f, 7.5f},
        {"negative", -0.25f, -7.5f},
        {"negative among positive", 0.5f, -1.0f},
        {"the largest float", -1.0f, -std::numeric_limits<float>::max()},
        {"denormals", denormal, -4.0f * denormal},
        {"negative zeros and a denormal", -0.0f, denormal},
        {"negative zeros only", -0.0f, -0.0f},
    };
    for (const auto& kind : kinds) {
        for (const std::size_t length : kLengths) {
            // The largest value first, in the middle and last; with lengths around 16 and 32 this
            // puts it both in full groups and in the tail.
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(length) +
                             " values, the largest at " + std::to_string(at));
                std::vector<float> values(length, kind.filler);
                values[at] = kind.largest;
                const float expected = plainLargest(values);
                for (const float result : eachWay(values))
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(result),
                              std::bit_cast<std::uint32_t>(expected))
                        << result << " instead of " << expected;
            }
        }
    }
    // An empty array gives zero; only the first answer is checked.
    EXPECT_EQ(eachWay({}).front(), 0.0f);
}

TEST(LargestMagnitude, BothWaysGiveWhatAPlainLoopGivesForRandomFloats) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::uint32_t> bits;
    // Lengths from 0 to 300 and any finite bit pattern, redrawn until finite so the plain loop's
    // answer is defined.
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 500; ++round) {
        std::vector<float> values(length(random));
        for (float& v : values) {
            do
                v = std::bit_cast<float>(bits(random));
            while (!std::isfinite(v));
        }
        const float expected = plainLargest(values);
        for (const float result : eachWay(values))
            ASSERT_EQ(std::bit_cast<std::uint32_t>(result), std::bit_cast<std::uint32_t>(expected))
                << "round " << round;
    }
}

// A value that is not finite anywhere makes the answer not finite, either way.
TEST(LargestMagnitude, AValueNotFiniteAnywhereIsFound) {
    for (const float bad :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()}) {
        for (const std::size_t length : kLengths) {
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                // The filler is the largest finite magnitude, so a finite answer could only come
                // from missing the bad value.
                std::vector<float> values(length, -std::numeric_limits<float>::max());
                values[at] = bad;
                for (const float result : eachWay(values))
                    EXPECT_FALSE(std::isfinite(result))
                        << bad << " at " << at << " of " << length << " gave " << result;
            }
        }
    }
}

} // namespace
} // namespace zv
