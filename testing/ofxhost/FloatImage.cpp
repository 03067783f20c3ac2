/*
 * Checks the bounds and fills every pixel, and maps a pixel coordinate to its four floats.
 */
#include "testing/ofxhost/FloatImage.h"

#include <stdexcept>

namespace zv::ofxhost {

FloatImage::FloatImage(OfxRectI imageBounds, float r, float g, float b, float a)
    : bounds(imageBounds) {
    if (width() < 0 || height() < 0) {
        throw std::invalid_argument("image bounds with x2 < x1 or y2 < y1");
    }
    // Each pixel takes four floats, so a zero width or height leaves the image empty.
    pixels.resize(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
}

float* FloatImage::pixel(int x, int y) {
    return const_cast<float*>(static_cast<const FloatImage&>(*this).pixel(x, y));
}

const float* FloatImage::pixel(int x, int y) const {
    if (x < bounds.x1 || x >= bounds.x2 || y < bounds.y1 || y >= bounds.y2) {
        return nullptr;
    }
    // With bounds starting at (10, 20) and width 4, pixel (11, 21) sits at float (1 * 4 + 1) * 4 =
    // 20.
    const std::size_t index =
        (static_cast<std::size_t>(y - bounds.y1) * static_cast<std::size_t>(width()) +
         static_cast<std::size_t>(x - bounds.x1)) *
        4;
    return pixels.data() + index;
}

} // namespace zv::ofxhost
