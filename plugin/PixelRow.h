#pragma once

namespace zv {

// One row of an RGBA float image as the processors see it: pixels points at pixel x1, and the
// row has no pixels outside [x1, x2). A row without pixels (pixels == nullptr) stands for an image
// that has none on that row, or no image at all.
struct PixelRow {
    const float* pixels = nullptr;
    int x1 = 0;
    int x2 = 0;
};

// Fills output pixels x1 … x2-1 of a row (out points at pixel x1) with the source's pixels, and
// with opaque black (0, 0, 0, 1) where the source has none.
void passThroughRow(const PixelRow& source, int x1, int x2, float* out);

} // namespace zv
