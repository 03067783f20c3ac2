/*
 * Tests HALD layout geometry: which grid tryBuildFrameFitLayout picks for a cube size and frame,
 * how a square level's pixels map to lattice points in HaldGenerator and back through
 * LutExtractor, how frame-fit cells and lattice points map through lutEntryAt and lutEntryIndex,
 * and what formatHaldLayoutLabel names a layout. Specs are compared whole through HaldLayoutSpec's
 * equality.
 */
#include "plugin/FrameFitLayout.h"
#include "plugin/HaldGenerator.h"
#include "plugin/HaldLayoutLabel.h"
#include "plugin/LutExtractor.h"
#include "plugin/LutTable.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Filled with values no real layout has, so a failed build can be shown to have left the spec as
// it was.
constexpr HaldLayoutSpec kSentinel{7, 7, 7, 7, 7};

TEST(FrameFitLayout, GridsForCommonFrames) {
    struct Case {
        int n, width, height, columns, rows;
    };
    // The grid depends only on N while it fits: each N gets the same columns and rows in 1920x1080
    // and 3840x2160. For N = 33 the 35937 cells need 253 columns and 143 rows, as 253 x 142 =
    // 35926 falls short and 253 x 143 = 36179 holds them.
    const Case cases[] = {
        {17, 1920, 1080, 94, 53},
        {33, 1920, 1080, 253, 143},
        {64, 1920, 1080, 683, 384},
        {65, 1920, 1080, 699, 393},
        {100, 1920, 1080, 1334, 750},
        {127, 1920, 1080, 1909, 1074},
        {17, 3840, 2160, 94, 53},
        {33, 3840, 2160, 253, 143},
        {64, 3840, 2160, 683, 384},
        {65, 3840, 2160, 699, 393},
        {100, 3840, 2160, 1334, 750},
        {127, 3840, 2160, 1909, 1074},
        {33, 512, 512, 190, 190},
        {64, 512, 512, 512, 512},
        {2, 1, 8, 1, 8},
        {2, 8, 1, 8, 1},
        {97, 1280, 720, 1274, 717},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N=" << c.n << " in " << c.width << "x" << c.height);
        HaldLayoutSpec spec = kSentinel;
        ASSERT_TRUE(tryBuildFrameFitLayout(c.n, c.width, c.height, spec));
        EXPECT_EQ(spec, (HaldLayoutSpec{1, c.n, c.columns, c.rows, -1}));
    }
}

TEST(FrameFitLayout, FailsWithoutTouchingSpec) {
    struct Case {
        int n, width, height;
    };
    // Each case fails for its own reason: more cells than pixels, N below 2, a side that is not
    // positive, or an N whose cube does not fit in 64 bits, which must be refused rather than
    // wrap.
    const Case cases[] = {
        {8, 8, 8}, // 512 cells in 64 pixels
        {1, 1920, 1080},
        {0, 1920, 1080},
        {-3, 1920, 1080},
        {2, 0, 8},
        {2, 8, 0},
        {2, -1, 8},
        {128, 1920, 1080},           // one more than fits
        {1 << 30, 1 << 30, 1 << 30}, // N³ beyond 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N=" << c.n << " in " << c.width << "x" << c.height);
        HaldLayoutSpec spec = kSentinel;
        EXPECT_FALSE(tryBuildFrameFitLayout(c.n, c.width, c.height, spec));
        EXPECT_EQ(spec, kSentinel);
    }
}

TEST(FrameFitLayout, EveryGridHoldsTheCubeInsideTheFrame) {
    const int frames[][2] = {{1920, 1080}, {1280, 720}, {720, 1280}, {4096, 2160}, {333, 4000}};
    for (const auto& f : frames) {
        for (int n = 2; n <= 127; ++n) {
            HaldLayoutSpec spec;
            const auto cells = static_cast<std::uint64_t>(n) * n * n;
            // A failure is accepted only where the cube has more cells than the frame has pixels.
            if (!tryBuildFrameFitLayout(n, f[0], f[1], spec)) {
                EXPECT_GT(cells, static_cast<std::uint64_t>(f[0]) * f[1]) << n;
                continue;
            }
            SCOPED_TRACE(testing::Message() << "N=" << n << " in " << f[0] << "x" << f[1]);
            EXPECT_LE(spec.width, f[0]);
            EXPECT_LE(spec.height, f[1]);
            EXPECT_GE(static_cast<std::uint64_t>(spec.width) * spec.height, cells);
            // No spare row: the last row holds at least one lattice point.
            EXPECT_LT(static_cast<std::uint64_t>(spec.width) * (spec.height - 1), cells);
        }
    }
}

// Drawing (pixel -> lattice point) and reading back (lattice point -> pixel) must be inverses
// over the whole square, every pixel being a lattice point.
TEST(SquareLayout, PixelsAndLatticePointsMapBothWays) {
    // Level L gives a cube of size L² in a square of L³ pixels, so level 8 is a 64-cube in 512 x
    // 512.
    for (const int level : {2, 4, 8}) {
        const HaldGenerator gen(level);
        const int n = level * level;
        ASSERT_EQ(gen.cubeSize, n);
        ASSERT_EQ(gen.imageSize, n * level);
        const LutExtractor extractor(HaldLayoutSpec{0, n, n * level, n * level, level}, n);
        std::vector<bool> seen(static_cast<std::size_t>(n) * n * n, false);
        for (int y = 0; y < gen.imageSize; ++y) {
            for (int x = 0; x < gen.imageSize; ++x) {
                float r = 0, g = 0, b = 0;
                gen.pixelToRGB(x, y, r, g, b);
                const auto scale = static_cast<float>(n - 1);
                // Rounding to the nearest index and then checking r against index / (N - 1) shows
                // the drawn value sits exactly on the lattice.
                const int ri = static_cast<int>(r * scale + 0.5f);
                const int gi = static_cast<int>(g * scale + 0.5f);
                const int bi = static_cast<int>(b * scale + 0.5f);
                ASSERT_EQ(r, static_cast<float>(ri) / scale);
                int px = -1, py = -1;
                extractor.rgbIndexToPixel(ri, gi, bi, px, py);
                ASSERT_EQ(px, x);
                ASSERT_EQ(py, y);
                // Index with red fastest; since no point is seen twice and the square has exactly
                // N³ pixels, every lattice point is drawn once.
                const std::size_t cell = (static_cast<std::size_t>(bi) * n + gi) * n + ri;
                ASSERT_FALSE(seen[cell]) << "lattice point drawn twice";
                seen[cell] = true;
            }
        }
    }
}

TEST(SquareLayout, KnownPixelsOfLevel8) {
    const HaldGenerator gen(8);
    struct Case {
        int x, y, r, g, b;
    };
    // The cases pin level 8's order: 64 pixels right steps green by 1, one row down steps green by
    // 8, eight rows down steps blue by 1, and the last pixel is the far corner.
    const Case cases[] = {{511, 511, 63, 63, 63}, {64, 0, 0, 1, 0},  {0, 1, 0, 8, 0},
                          {0, 0, 0, 0, 0},        {63, 0, 63, 0, 0}, {0, 8, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        float r = -1, g = -1, b = -1;
        gen.pixelToRGB(c.x, c.y, r, g, b);
        EXPECT_EQ(r, static_cast<float>(c.r) / 63.0f);
        EXPECT_EQ(g, static_cast<float>(c.g) / 63.0f);
        EXPECT_EQ(b, static_cast<float>(c.b) / 63.0f);
    }
    float r = 0, g = 0, b = 0;
    gen.pixelToRGB(511, 511, r, g, b);
    // The last index must give exactly 1.0, not a value just below it.
    EXPECT_EQ(r, 1.0f);
}

TEST(FrameFitLayoutCells, LastLatticePointAndPadding) {
    const LutExtractor extractor(HaldLayoutSpec{1, 33, 253, 143, -1}, 33);
    int x = -1, y = -1;
    // For N = 33 in 253 columns, entry (32, 32, 32) is cell 35936 = 142 x 253 + 10, so it sits at
    // column 10 of the last row and the 242 pixels after it hold no lattice point.
    extractor.rgbIndexToPixel(32, 32, 32, x, y); // cell 35936
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 142);
    EXPECT_EQ(253 - (x + 1), 242); // padding to its right
    extractor.rgbIndexToPixel(1, 0, 0, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    // A cell is (b x N + g) x N + r, so green 8 is cell 264 = 253 + 11, which wraps to column 11
    // of row 1.
    extractor.rgbIndexToPixel(0, 8, 0, x, y); // cell 264 wraps into row 1
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 1);
}

// A frame-fit pattern is drawn from a cell's lattice point and read back from a point's cell.
TEST(FrameFitLayoutCells, CellsAndLatticePointsMapBothWays) {
    for (const int n : {2, 17, 127}) {
        const auto count = static_cast<std::uint64_t>(n) * n * n;
        // Size 127 has over two million cells, so only every 997th is checked there.
        for (std::uint64_t cell = 0; cell < count; cell += (n == 127 ? 997 : 1)) {
            const LatticePoint p = lutEntryAt(n, cell);
            ASSERT_EQ(lutEntryIndex(n, p.r, p.g, p.b), cell) << "size " << n;
        }
        const LatticePoint last = lutEntryAt(n, count - 1);
        EXPECT_EQ(last, (LatticePoint{n - 1, n - 1, n - 1}));
    }
}

TEST(HaldLayoutLabel, NamesSquareAndFrameFitLayouts) {
    // A first field of 1 and one of 5 both read as Auto Native, and the default spec reads as HALD
    // 8 (512x512).
    EXPECT_EQ(formatHaldLayoutLabel({1, 127, 1909, 1074, -1}), "Auto Native 127 (1909x1074)");
    EXPECT_EQ(formatHaldLayoutLabel({0, 144, 1728, 1728, 12}), "HALD 12 (1728x1728)");
    EXPECT_EQ(formatHaldLayoutLabel(HaldLayoutSpec{}), "HALD 8 (512x512)");
    EXPECT_EQ(formatHaldLayoutLabel({5, 17, 94, 53, -1}), "Auto Native 17 (94x53)");
}

} // namespace
} // namespace zv
