#pragma once

#include <cstddef>
#include <vector>

namespace zv::sim {

// A frame as the renderer passes it between nodes: 32-bit float RGBA, rows from y = 0 up, as the
// OFX host numbers pixels, so the plug-in's pattern at pixel (0, 0) lands at index 0.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // width * height * 4 values

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    }
    float* pixel(int x, int y) { return rgba.data() + index(x, y); }
    const float* pixel(int x, int y) const { return rgba.data() + index(x, y); }
};

} // namespace zv::sim
