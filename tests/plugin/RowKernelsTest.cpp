// The processors' row kernels at the edges a render window can put them: rows that start left of
// the pattern or the source, a capture buffer narrower than the row, a grid's padding.

#include "plugin/HaldRowPainter.h"
#include "plugin/PixelRow.h"

#include <gtest/gtest.h>
#include <vector>

namespace zv {
namespace {

using Pixel = std::vector<float>;

Pixel pixelOf(const std::vector<float>& row, int index) {
    return Pixel(row.begin() + index * 4, row.begin() + index * 4 + 4);
}

// Source pixels x = 2 … 5 of one row, pixel x holding (x, 10 + x, 20 + x, 0.5).
struct SourceRow {
    std::vector<float> pixels;
    SourceRow() {
        for (int x = 2; x < 6; ++x)
            pixels.insert(pixels.end(), {float(x), float(10 + x), float(20 + x), 0.5f});
    }
    PixelRow row() const { return {pixels.data(), 2, 6}; }
};

const Pixel black{0, 0, 0, 1};

Pixel sourcePixel(int x) {
    return {float(x), float(10 + x), float(20 + x), 0.5f};
}

TEST(RowKernels, PassThroughFillsAroundTheSource) {
    const SourceRow source;
    std::vector<float> out(9 * 4, -1.0f); // x = -2 … 6
    passThroughRow(source.row(), -2, 7, out.data());
    for (int x = -2; x < 7; ++x)
        EXPECT_EQ(pixelOf(out, x + 2), x >= 2 && x < 6 ? sourcePixel(x) : black) << x;

    std::vector<float> none(3 * 4, -1.0f);
    passThroughRow(PixelRow{}, 0, 3, none.data());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixelOf(none, x), black);
}

TEST(RowKernels, AGridRowDrawsItsLatticeCellsThenPaddingWithTheSourceAround) {
    // 27 cells of N = 3 in 5 columns: row 5 holds cells 25 and 26, then three cells of padding.
    const HaldRowPainter painter({HaldLayoutSpec::kFrameFit, 3, 5, 6, -1});
    const SourceRow source;
    std::vector<float> out(10 * 4, -1.0f); // x = -2 … 7
    EXPECT_EQ(painter.drawRow(5, -2, 8, source.row(), out.data()), 2u);
    EXPECT_EQ(pixelOf(out, 0), black);                  // x = -2: no source there
    EXPECT_EQ(pixelOf(out, 2), (Pixel{0.5f, 1, 1, 1})); // cell 25: r = 1, g = 2, b = 2
    EXPECT_EQ(pixelOf(out, 3), (Pixel{1, 1, 1, 1}));    // cell 26: the last lattice point
    for (int x = 2; x < 5; ++x)
        EXPECT_EQ(pixelOf(out, x + 2), black) << x; // padding hides the source
    EXPECT_EQ(pixelOf(out, 7), sourcePixel(5));
    EXPECT_EQ(pixelOf(out, 8), black);

    // Below the grid only the source is drawn, and nothing counts.
    EXPECT_EQ(painter.drawRow(6, 2, 6, source.row(), out.data()), 0u);
    EXPECT_EQ(pixelOf(out, 0), sourcePixel(2));
    // A row that starts inside the grid carries its lattice indices from there.
    EXPECT_EQ(painter.drawRow(1, 3, 5, PixelRow{}, out.data()), 2u);
    EXPECT_EQ(pixelOf(out, 0), (Pixel{1, 1, 0, 1}));    // cell 8
    EXPECT_EQ(pixelOf(out, 1), (Pixel{0, 0, 0.5f, 1})); // cell 9
}

TEST(RowKernels, ASquareRowDrawsWhatTheGeneratorGivesFromWhereverItStarts) {
    // Level 2: N = 4 on a square of 8 pixels; row 5 holds b = 2 and g = 2 + x div 4.
    const HaldRowPainter painter({HaldLayoutSpec::kSquare, 4, 8, 8, 2});
    const HaldGenerator generator(2);
    const SourceRow source;
    std::vector<float> out(8 * 4, -1.0f); // x = 3 … 10
    EXPECT_EQ(painter.drawRow(5, 3, 11, source.row(), out.data()), 5u);
    for (int x = 3; x < 8; ++x) {
        float r = 0, g = 0, b = 0;
        generator.pixelToRGB(x, 5, r, g, b);
        EXPECT_EQ(pixelOf(out, x - 3), (Pixel{r, g, b, 1})) << x;
    }
    EXPECT_EQ(pixelOf(out, 5), black); // right of the square and of the source
}

} // namespace
} // namespace zv
