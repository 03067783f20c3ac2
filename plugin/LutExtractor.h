#pragma once

#include "plugin/HaldLayoutSpec.h"

#include <cstddef>
#include <vector>

namespace zv {

// Reads the graded colour of every lattice point of a layout out of a block of RGBA float pixels
// and, when the requested size differs from the layout's N, resamples it tetrahedrally.
class LutExtractor {
public:
    LutExtractor(const HaldLayoutSpec& layout, int outputSize);

    // The pixel that holds lattice point (r, g, b) in the layout.
    void rgbIndexToPixel(int r, int g, int b, int& x, int& y) const;

    // Fills out with the table of size outputSize (see LutTable.h) from imageWidth × imageHeight
    // pixels of four floats, row 0 at data and row y at y · rowStrideBytes from it (negative for
    // an image stored bottom-up, as an OFX host may hand it over). False, with out empty, when the
    // block does not hold the layout or any lattice pixel's R, G or B is not finite. Alpha and
    // padding cells are never read.
    bool extractFromHaldRegion(const float* data, int imageWidth, int imageHeight,
                               std::ptrdiff_t rowStrideBytes, std::vector<float>& out) const;

    // The colour of a table of the given size at normalised coordinates (r, g, b) in [0, 1]; all
    // in 32-bit float, the four weighted corners summed in a fixed order so results repeat bit
    // for bit.
    void tetrahedralInterpolate(const std::vector<float>& table, int size, float r, float g,
                                float b, float& outR, float& outG, float& outB) const;

private:
    bool layoutFitsBlock(int imageWidth, int imageHeight, std::ptrdiff_t rowStrideBytes) const;

    HaldLayoutSpec layout_;
    int outputSize_;
};

} // namespace zv
