/*
 * Tests LutExtractor by drawing a layout's colour pattern into an RGBA float block, optionally
 * graded, and extracting a table from it at the native cube size or resampled to another size.
 * Native extraction must return the pattern exactly. Resampling must equal the extractor's own
 * tetrahedral interpolation of the native table, bit for bit. Any bad pixel, geometry or layout
 * must fail and leave the output empty. Padding and alpha are filled with NaN, so reading them
 * would show up as a refusal, and separate tests pin which four corners each tetrahedron uses and
 * the order their products are summed in.
 */
#include "plugin/LutExtractor.h"

#include "plugin/HaldGenerator.h"
#include "plugin/LutTable.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace zv {
namespace {

using Grade = std::function<void(float&, float&, float&)>;

// An RGBA block holding a layout's pattern, drawn cell by cell from the layout's definition and
// passed through grade; padding and alpha hold NaN, which extraction must never read.
struct Block {
    int width = 0;
    int height = 0;
    // Floats per row: width * 4, plus any spare floats drawPattern was asked for, which stay NaN.
    int strideFloats = 0;
    std::vector<float> pixels;

    float* at(int x, int y) {
        // y is widened before the multiply so the offset of a large block is computed in size_t,
        // not int.
        return pixels.data() + static_cast<std::size_t>(y) * strideFloats + x * 4;
    }
};

// Layout type 0 takes each pixel's colour from HaldGenerator; any other type numbers cells row by
// row with red varying fastest. Example: n = 17, width 94, pixel (40, 20) is cell 1920, giving r =
// 1920 % 17 = 16 (1.0), g = 112 % 17 = 10 (10/16), b = 1920 / 289 = 6 (6/16).
Block drawPattern(const HaldLayoutSpec& layout, const Grade& grade, int extraStrideFloats = 0) {
    Block block{layout.width, layout.height, layout.width * 4 + extraStrideFloats, {}};
    // Every float starts as NaN; only RGB of drawn cells is overwritten, so alpha, row padding and
    // cells past n³ stay NaN.
    block.pixels.assign(static_cast<std::size_t>(block.strideFloats) * layout.height,
                        std::numeric_limits<float>::quiet_NaN());
    const int n = layout.cubeSize;
    // Dividing by n - 1 puts index 0 at 0.0 and index n - 1 at exactly 1.0.
    const auto scale = static_cast<float>(n - 1);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            float r = 0, g = 0, b = 0;
            if (layout.layoutType == 0) {
                HaldGenerator(layout.level).pixelToRGB(x, y, r, g, b);
            } else {
                const long cell = static_cast<long>(y) * layout.width + x;
                // A 94x53 grid holds 4982 cells but a 17³ cube needs only 4913, so the last 69
                // cells are left as NaN padding.
                if (cell >= static_cast<long>(n) * n * n)
                    continue; // padding
                r = static_cast<float>(cell % n) / scale;
                g = static_cast<float>(cell / n % n) / scale;
                b = static_cast<float>(cell / (n * n)) / scale;
            }
            // The grade runs on every drawn cell, whichever layout type produced the colour.
            grade(r, g, b);
            float* p = block.at(x, y);
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
    }
    return block;
}

void identity(float&, float&, float&) {}

// An affine grade with cross-talk and values outside [0, 1].
void affine(float& r, float& g, float& b) {
    const float nr = 1.2f * r - 0.1f * g + 0.05f * b - 0.02f;
    const float ng = 0.1f * r + 0.9f * g + 0.2f * b + 0.01f;
    const float nb = -0.3f * r + 0.2f * g + 1.3f * b;
    r = nr;
    g = ng;
    b = nb;
}

bool extract(const HaldLayoutSpec& layout, int size, Block& block, std::vector<float>& out) {
    // The stride is passed in bytes, four per float; the bottom-up test relies on this when it
    // passes a negative value.
    return LutExtractor(layout, size)
        .extractFromHaldRegion(block.pixels.data(), block.width, block.height,
                               block.strideFloats * 4, out);
}

TEST(LutExtractor, NativeExtractionReturnsThePatternExactly) {
    // The three layouts are a level-4 square holding cube 16 in 64x64, a 17³ grid in 94x53, and a
    // 2³ cube in a single 1x8 column.
    const HaldLayoutSpec layouts[] = {{0, 16, 64, 64, 4}, {1, 17, 94, 53, -1}, {1, 2, 1, 8, -1}};
    for (const HaldLayoutSpec& layout : layouts) {
        Block block = drawPattern(layout, identity);
        std::vector<float> table;
        ASSERT_TRUE(extract(layout, layout.cubeSize, block, table));
        const int n = layout.cubeSize;
        ASSERT_EQ(table.size(), static_cast<std::size_t>(n) * n * n * 3);
        const auto scale = static_cast<float>(n - 1);
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r) {
                    const float* e = table.data() + lutEntryIndex(n, r, g, b) * 3;
                    // Exact equality: at the native size the table must hold the drawn values
                    // unchanged.
                    ASSERT_EQ(e[0], static_cast<float>(r) / scale);
                    ASSERT_EQ(e[1], static_cast<float>(g) / scale);
                    ASSERT_EQ(e[2], static_cast<float>(b) / scale);
                }
    }
}

// Tetrahedral interpolation reproduces an affine grade, so resampling one to any size gives the
// grade at the new lattice points.
TEST(LutExtractor, ResamplingReproducesAnAffineGrade) {
    struct Case {
        HaldLayoutSpec layout;
        Grade grade;
        int size;
        // Absolute bound for each channel; the affine grade gets slightly more room than identity
        // for the rounding of its own arithmetic.
        float tolerance;
    };
    const Case cases[] = {
        {{0, 64, 512, 512, 8}, identity, 33, 1e-6f},
        {{1, 17, 94, 53, -1}, affine, 33, 2e-6f},
        {{1, 17, 94, 53, -1}, affine, 9, 2e-6f},
        {{0, 16, 64, 64, 4}, affine, 65, 2e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "N=" << c.layout.cubeSize << " to " << c.size);
        Block block = drawPattern(c.layout, c.grade);
        std::vector<float> table;
        ASSERT_TRUE(extract(c.layout, c.size, block, table));
        const int s = c.size;
        ASSERT_EQ(table.size(), static_cast<std::size_t>(s) * s * s * 3);
        for (int b = 0; b < s; ++b)
            for (int g = 0; g < s; ++g)
                for (int r = 0; r < s; ++r) {
                    // The expected value is the grade evaluated at the new lattice point r / (S -
                    // 1), not at any point of the native lattice.
                    float er = static_cast<float>(r) / static_cast<float>(s - 1);
                    float eg = static_cast<float>(g) / static_cast<float>(s - 1);
                    float eb = static_cast<float>(b) / static_cast<float>(s - 1);
                    c.grade(er, eg, eb);
                    const float* e = table.data() + lutEntryIndex(s, r, g, b) * 3;
                    ASSERT_NEAR(e[0], er, c.tolerance) << r << "," << g << "," << b;
                    ASSERT_NEAR(e[1], eg, c.tolerance) << r << "," << g << "," << b;
                    ASSERT_NEAR(e[2], eb, c.tolerance) << r << "," << g << "," << b;
                }
        // At coordinate 1.0 the whole weight falls on the far corner.
        const HaldLayoutSpec& l = c.layout;
        std::vector<float> native;
        ASSERT_TRUE(extract(l, l.cubeSize, block, native));
        // These last three floats are compared exactly rather than within the case's tolerance.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(table[table.size() - i], native[native.size() - i]);
    }
}

// Each resampled entry is the interpolation at (r, g, b) / (S - 1), bit for bit, also for a grade
// that interpolation does not reproduce.
TEST(LutExtractor, ResamplingIsTheInterpolationAtEveryPointExactly) {
    // Squares, a square root and a cube make this grade nonlinear, so only comparing against
    // tetrahedralInterpolate itself can check the resampled entries.
    const auto curve = [](float& r, float& g, float& b) {
        const float nr = r * r * 0.9f + 0.1f * b;
        const float ng = std::sqrt(g) * 0.8f + 0.15f * r * b;
        const float nb = b * b * b + 0.05f * g;
        r = nr;
        g = ng;
        b = nb;
    };
    // Up from a grid, and down from a grid and a square, which read the block directly.
    const HaldLayoutSpec grid{1, 17, 94, 53, -1};
    const HaldLayoutSpec square{0, 16, 64, 64, 4};
    // Size 33 from the 17-point grid resamples up; size 9 from either layout and size 2 from the
    // square resample down.
    for (const auto& [layout, s] : {std::pair{grid, 33}, {grid, 9}, {square, 9}, {square, 2}}) {
        const int n = layout.cubeSize;
        Block block = drawPattern(layout, curve);
        std::vector<float> native;
        ASSERT_TRUE(extract(layout, n, block, native));
        std::vector<float> table;
        ASSERT_TRUE(extract(layout, s, block, table));
        // A separate extractor of the target size, used only for its interpolation of the native
        // table.
        const LutExtractor extractor(layout, s);
        const auto step = static_cast<float>(s - 1);
        for (int b = 0; b < s; ++b)
            for (int g = 0; g < s; ++g)
                for (int r = 0; r < s; ++r) {
                    float want[3];
                    // Coordinates are r / (S - 1) and so on; with S = 9 and r = 4 that is 0.5.
                    extractor.tetrahedralInterpolate(
                        native, n, static_cast<float>(r) / step, static_cast<float>(g) / step,
                        static_cast<float>(b) / step, want[0], want[1], want[2]);
                    const float* e = table.data() + lutEntryIndex(s, r, g, b) * 3;
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(e[c], want[c]) << s << ": " << r << "," << g << "," << b;
                }
    }
}

TEST(LutExtractor, FailuresLeaveAnEmptyTable) {
    const HaldLayoutSpec fit{1, 17, 94, 53, -1};
    const HaldLayoutSpec square8{0, 64, 512, 512, 8};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        HaldLayoutSpec drawn;
        HaldLayoutSpec passed;
        int size;
        std::function<void(Block&)> spoil;
        int widthDelta, heightDelta, strideDelta; // applied to what is passed
    };
    // Builds a spoiler that overwrites one channel of one pixel after the pattern is drawn.
    const auto set = [](int x, int y, int channel, float v) {
        return [=](Block& b) {
            b.at(x, y)[channel] = v;
        };
    };
    // Every corner at the largest float: some weights of the walk add up to a little more than
    // one, so a few interpolated points overflow although the pattern is finite.
    const HaldLayoutSpec corners{1, 2, 8, 1, -1};
    // Fills RGB of all eight cells of the 1x8 column; alpha is left NaN.
    const auto largest = [](Block& b) {
        for (int x = 0; x < 8; ++x)
            std::fill_n(b.at(x, 0), 3, std::numeric_limits<float>::max());
    };
    const Case cases[] = {
        {"NaN in green of a lattice pixel", fit, fit, 17, set(40, 20, 1, nan), 0, 0, 0},
        {"infinity in red", fit, fit, 17, set(0, 0, 0, inf), 0, 0, 0},
        {"minus infinity in blue of the last point", fit, fit, 33, set(24, 52, 2, -inf), 0, 0, 0},
        {"NaN in a lattice point that resampling down does not read", square8, square8, 9,
         set(3, 0, 1, nan), 0, 0, 0},
        {"a finite pattern whose interpolation overflows", corners, corners, 11, largest, 0, 0, 0},
        {"stride short of the width", fit, fit, 17, nullptr, 0, 0, -4},
        {"stride not a multiple of four", fit, fit, 17, nullptr, 0, 0, 2},
        {"block one row short", fit, fit, 17, nullptr, 0, -1, 0},
        {"block one column short", fit, fit, 17, nullptr, -1, 0, 0},
        {"output size 1", fit, fit, 1, nullptr, 0, 0, 0},
        {"cube size 1", fit, {1, 1, 94, 53, -1}, 17, nullptr, 0, 0, 0},
        {"grid too small for the cube", fit, {1, 17, 94, 52, -1}, 17, nullptr, 0, 0, 0},
        {"square whose level does not match", square8, {0, 64, 512, 512, 4}, 64, nullptr, 0, 0, 0},
        {"square with level 0", square8, {0, 64, 512, 512, 0}, 64, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block block = drawPattern(c.drawn, identity);
        if (c.spoil)
            c.spoil(block);
        // The table starts with five values so the test can see that a failure empties it rather
        // than leaving it as it was.
        std::vector<float> table(5, 1.0f);
        EXPECT_FALSE(LutExtractor(c.passed, c.size)
                         .extractFromHaldRegion(block.pixels.data(), block.width + c.widthDelta,
                                                block.height + c.heightDelta,
                                                block.width * 16 + c.strideDelta, table));
        EXPECT_TRUE(table.empty());
    }
    std::vector<float> table(5, 1.0f);
    // A null pixel pointer with otherwise valid geometry must also fail and empty the table.
    EXPECT_FALSE(LutExtractor(fit, 17).extractFromHaldRegion(nullptr, 94, 53, 94 * 16, table));
    EXPECT_TRUE(table.empty());
}

TEST(LutExtractor, AlphaPaddingAndWiderRowsAreNeverRead) {
    const HaldLayoutSpec fit{1, 17, 94, 53, -1};
    // The spare float is NaN as well, so any read past width * 4 would make extraction fail.
    Block block = drawPattern(fit, identity, 1); // one spare float per row: stride 16·w + 4
    for (int y = 0; y < fit.height; ++y)
        for (int x = 0; x < fit.width; ++x)
            block.at(x, y)[3] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> table;
    // Success shows that neither alpha nor the spare float was read, since extraction refuses NaN
    // wherever it does read.
    EXPECT_TRUE(extract(fit, 17, block, table));
}

// A host may hand an image over bottom-up (negative row bytes) and with padded rows; captures
// read it where it lies, and must get the same table bit for bit, and still refuse a NaN.
TEST(LutExtractor, RowsStoredBottomUpGiveTheSameTable) {
    const HaldLayoutSpec grid{1, 17, 94, 53, -1};
    const HaldLayoutSpec square{0, 16, 64, 64, 4};
    for (const auto& [layout, s] : {std::pair{grid, 17}, {grid, 9}, {square, 16}, {square, 9}}) {
        SCOPED_TRACE(testing::Message() << "N=" << layout.cubeSize << " to " << s);
        // Three spare floats per row mean the flipped copy still has padded rows.
        Block block = drawPattern(layout, affine, 3);
        std::vector<float> plain;
        ASSERT_TRUE(extract(layout, s, block, plain));
        // The same rows in reverse order in memory: row 0 last.
        std::vector<float> flipped(block.pixels.size());
        const auto rowFloats = static_cast<std::size_t>(block.strideFloats);
        for (std::size_t y = 0; y < static_cast<std::size_t>(block.height); ++y)
            std::copy_n(block.pixels.data() + y * rowFloats, rowFloats,
                        flipped.data() +
                            (static_cast<std::size_t>(block.height) - 1 - y) * rowFloats);
        // Row 0 now lies last in memory, so the image is walked upward from it with a negative
        // byte stride.
        const float* row0 =
            flipped.data() + (static_cast<std::size_t>(block.height) - 1) * rowFloats;
        const LutExtractor extractor(layout, s);
        std::vector<float> table;
        ASSERT_TRUE(extractor.extractFromHaldRegion(row0, block.width, block.height,
                                                    -block.strideFloats * 4, table));
        // Whole vectors are compared, so every float must match bit for bit.
        EXPECT_EQ(table, plain);
        // Memory row 3 holds image row height - 4, and float 1 is the green of its first pixel, a
        // drawn cell in both layouts.
        flipped[3 * rowFloats + 1] = std::numeric_limits<float>::quiet_NaN(); // row height-4
        EXPECT_FALSE(extractor.extractFromHaldRegion(row0, block.width, block.height,
                                                     -block.strideFloats * 4, table));
        EXPECT_TRUE(table.empty());
    }
}

// Which four corners a point uses: each row of the tetrahedron table must depend on its own
// corners only, and sum their products in the written order.
TEST(TetrahedralInterpolation, EachTetrahedronUsesItsFourCorners) {
    struct Case {
        float r, g, b;
        const char* corners; // the four used, as XYZ offsets
    };
    // The order of r, g and b picks the tetrahedron; for example r > g > b walks from 000 through
    // 100 and 110 to 111.
    const Case cases[] = {
        {0.6f, 0.4f, 0.2f, "000 100 110 111"}, {0.6f, 0.2f, 0.4f, "000 100 101 111"},
        {0.4f, 0.2f, 0.6f, "000 001 101 111"}, {0.2f, 0.4f, 0.6f, "000 001 011 111"},
        {0.2f, 0.6f, 0.4f, "000 010 011 111"}, {0.4f, 0.6f, 0.2f, "000 010 110 111"},
    };
    // Only tetrahedralInterpolate is used here, so a default layout is enough.
    const LutExtractor extractor(HaldLayoutSpec{}, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        // Each corner's red in turn is raised from 0.5 to 100; the corner counts as used when that
        // moves the result off 0.5.
        for (int corner = 0; corner < 8; ++corner) {
            std::vector<float> table(24, 0.5f);
            // Bit 0 of corner is x, bit 1 is y, bit 2 is z; corner 6 is "011".
            const int x = corner & 1, y = (corner >> 1) & 1, z = corner >> 2;
            table[lutEntryIndex(2, x, y, z) * 3] = 100.0f;
            float r = 0, g = 0, b = 0;
            extractor.tetrahedralInterpolate(table, 2, c.r, c.g, c.b, r, g, b);
            const std::string name = {char('0' + x), char('0' + y), char('0' + z)};
            const bool used = std::string(c.corners).find(name) != std::string::npos;
            EXPECT_EQ(r != 0.5f, used) << "corner " << name;
        }
    }

    // Summed as ((w0·c000 + w1·c100) + w2·c110) + w3·c111; these values round differently in
    // any other order.
    std::vector<float> table(24, 0.0f);
    table[lutEntryIndex(2, 0, 0, 0) * 3] = 1e8f;
    table[lutEntryIndex(2, 1, 0, 0) * 3] = 3.0f;
    table[lutEntryIndex(2, 1, 1, 0) * 3] = -1e8f;
    table[lutEntryIndex(2, 1, 1, 1) * 3] = 7.0f;
    // With dr > dg > db all four weights are 0.25: the written order gives 25000000 + 0.75, which
    // rounds to 25000000, then 0, then 1.75, while the reordered sum ends at 2.
    const float dr = 0.75f, dg = 0.5f, db = 0.25f;
    const float expected = ((1 - dr) * 1e8f + (dr - dg) * 3.0f) + (dg - db) * -1e8f + db * 7.0f;
    const float reordered = (1 - dr) * 1e8f + ((dr - dg) * 3.0f + ((dg - db) * -1e8f + db * 7.0f));
    ASSERT_NE(expected, reordered);
    float r = 0, g = 0, b = 0;
    extractor.tetrahedralInterpolate(table, 2, dr, dg, db, r, g, b);
    EXPECT_EQ(r, expected);

    // Out-of-range and NaN coordinates stay inside the table.
    extractor.tetrahedralInterpolate(table, 2, 2.0f, -1.0f, std::nanf(""), r, g, b);
    // The NaN coordinate carries into the result; what is required is that no read falls outside
    // the table.
    EXPECT_TRUE(std::isnan(r));
}

} // namespace
} // namespace zv
