#pragma once

#include "plugin/HaldGenerator.h"
#include "plugin/HaldLayoutSpec.h"
#include "plugin/PixelRow.h"

#include <cstdint>
#include <vector>

namespace zv {

// Draws the identity pattern of a layout row by row and lets the source through around it. One
// painter serves one band of rows; building it allocates, drawing does not.
class HaldRowPainter {
public:
    explicit HaldRowPainter(const HaldLayoutSpec& layout);

    // Fills output pixels x1 … x2-1 of row y (out points at pixel x1): inside the pattern the
    // identity colour of the pixel's lattice point with alpha 1 (opaque black on a frame-fit
    // grid's padding), outside it the source pixel, or opaque black where the source has none.
    // Returns how many lattice cells it drew.
    std::uint64_t drawRow(int y, int x1, int x2, const PixelRow& source, float* out) const;

private:
    std::uint64_t drawSquare(int y, int x1, int x2, float* out) const;
    std::uint64_t drawFrameFit(int y, int x1, int x2, float* out) const;

    HaldLayoutSpec layout_;
    HaldGenerator generator_;
    std::vector<float> levels_; // index / (N - 1) for every lattice index N allows
};

} // namespace zv
