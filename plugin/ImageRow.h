#pragma once

#include "ofx/support/Image.h"
#include "plugin/PixelRow.h"

namespace zv {

// Row y of a 32-bit float RGBA image (or of no image) for the row kernels: one pixel-address
// lookup per row.
inline PixelRow imageRow(const OFX::Image* image, int y) {
    if (image == nullptr)
        return {};
    const OfxRectI& b = image->getBounds();
    if (y < b.y1 || y >= b.y2 || b.x2 <= b.x1)
        return {};
    return {static_cast<const float*>(image->getPixelAddress(b.x1, y)), b.x1, b.x2};
}

} // namespace zv
