/*
 * These tests check extractCapturedLut and composeCaptureWarnings. extractCapturedLut reads a tiny
 * frame-fit capture buffer into a table, clamping only when asked, and refuses a buffer shorter
 * than its layout. composeCaptureWarnings joins a layout warning and a spatial message.
 */
#include "plugin/CapturedLut.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zv {
namespace {

// A frame-fit capture buffer of N = 2 in 4 × 2 pixels whose lattice point i holds value(i).
std::vector<float> gridBuffer(float (*value)(int)) {
    // Every channel starts as NaN and only RGB is written, so extraction must succeed while alpha
    // stays NaN.
    std::vector<float> buffer(4 * 2 * 4, std::numeric_limits<float>::quiet_NaN());
    // The 2³ = 8 lattice points fill the eight pixels in order.
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 3; ++c)
            buffer[static_cast<std::size_t>(i) * 4 + c] = value(i);
    return buffer;
}

const HaldLayoutSpec grid{HaldLayoutSpec::kFrameFit, 2, 4, 2, -1};

TEST(CapturedLut, ClampsOnlyWhenAskedAndRefusesABufferSmallerThanTheLayout) {
    // Point i holds i × 0.5 - 1, giving -1 at point 0 and 2.5 at point 7. Clamping turns these
    // into 0 and 1.
    const std::vector<float> buffer =
        gridBuffer([](int i) { return static_cast<float>(i) * 0.5f - 1.0f; });
    CapturedLut lut;
    ASSERT_TRUE(extractCapturedLut(buffer, grid, 2, false, lut));
    EXPECT_EQ(lut.table.front(), -1.0f);
    EXPECT_EQ(lut.table.back(), 2.5f);
    ASSERT_TRUE(extractCapturedLut(buffer, grid, 2, true, lut));
    EXPECT_EQ(lut.table.front(), 0.0f);
    EXPECT_EQ(lut.table.back(), 1.0f);
    EXPECT_FALSE(lut.spatial.suspicious);

    CapturedLut untouched;
    // One float short of the layout, extraction fails and leaves the output table empty.
    EXPECT_FALSE(extractCapturedLut(std::vector<float>(buffer.begin(), buffer.end() - 1), grid, 2,
                                    true, untouched));
    EXPECT_TRUE(untouched.table.empty());
}

TEST(CapturedLut, ClampingWritesNegativeZeroAsZero) {
    // Point 0 is -0.0. Clamping must give +0, while the unclamped table keeps the sign.
    const std::vector<float> buffer = gridBuffer([](int i) { return i == 0 ? -0.0f : 0.5f; });
    CapturedLut lut;
    ASSERT_TRUE(extractCapturedLut(buffer, grid, 2, true, lut));
    EXPECT_FALSE(std::signbit(lut.table[0]));
    ASSERT_TRUE(extractCapturedLut(buffer, grid, 2, false, lut));
    EXPECT_TRUE(std::signbit(lut.table[0])); // unclamped values are written as they came
}

TEST(CapturedLut, ComposesTheLayoutWarningAndTheSpatialMessageOnSeparateLines) {
    // A default SpatialCheckResult counts as not suspicious. An empty layout warning adds no line.
    const SpatialCheckResult clean;
    const SpatialCheckResult suspicious{true, "spatial"};
    EXPECT_EQ(composeCaptureWarnings("", clean), "");
    EXPECT_EQ(composeCaptureWarnings("layout", clean), "layout");
    EXPECT_EQ(composeCaptureWarnings("", suspicious), "spatial");
    EXPECT_EQ(composeCaptureWarnings("layout\ntwo", suspicious), "layout\ntwo\nspatial");
}

} // namespace
} // namespace zv
