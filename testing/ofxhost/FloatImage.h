#pragma once

#include "ofxCore.h"

#include <cstddef>
#include <vector>

namespace zv::ofxhost {

// A 32-bit float RGBA image over any pixel bounds, the way OFX lays it out: rows from bounds.y1
// (the bottom row) upwards, pixels of four floats one after another, no padding between rows.
struct FloatImage {
    OfxRectI bounds{0, 0, 0, 0};
    std::vector<float> pixels;

    FloatImage() = default;
    // An image over the bounds with every pixel set to (r, g, b, a).
    FloatImage(OfxRectI bounds, float r, float g, float b, float a);

    int width() const { return bounds.x2 - bounds.x1; }
    int height() const { return bounds.y2 - bounds.y1; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width()) * 4 * sizeof(float); }

    // The four floats of pixel (x, y), or nullptr when (x, y) lies outside the bounds.
    float* pixel(int x, int y);
    const float* pixel(int x, int y) const;
};

} // namespace zv::ofxhost
