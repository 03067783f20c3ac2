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

// Marks count pixels of a capture buffer row as not received: NaN in every channel.
void fillNotReceived(float* capture, int count);

// Fills output pixels x1 … x2-1 of a row (out points at pixel x1) with the source's pixels, and
// with opaque black (0, 0, 0, 1) where the source has none. When capture is given (pixel 0 of
// the capture buffer's row), the source pixels that lie in [0, captureWidth) are also copied
// there; capture pixels without a source pixel become NaN (not received), so the capture buffer
// needs no filling beforehand.
void passThroughRow(const PixelRow& source, int x1, int x2, float* out, float* capture = nullptr,
                    int captureWidth = 0);

} // namespace zv
