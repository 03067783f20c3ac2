#pragma once

#include <cstdint>

namespace zv {

// Where the identity pattern lies in the frame. It always starts at pixel (0, 0).
struct HaldLayoutSpec {
    static constexpr std::int32_t kSquare = 0;   // a HALD image of L³ × L³ pixels
    static constexpr std::int32_t kFrameFit = 1; // N³ one-pixel cells packed row by row

    std::int32_t layoutType = kSquare;
    std::int32_t cubeSize = 64; // N, lattice points per axis
    std::int32_t width = 512;   // pixels (frame-fit: columns)
    std::int32_t height = 512;  // pixels (frame-fit: rows)
    std::int32_t level = 8;     // L of a square layout; -1 for frame-fit

    friend bool operator==(const HaldLayoutSpec&, const HaldLayoutSpec&) = default;
};

// Whether the pixel rectangle [x1, x2) × [y1, y2) holds the whole pattern, which starts at (0, 0).
inline bool containsPattern(const HaldLayoutSpec& layout, int x1, int y1, int x2, int y2) {
    return x1 <= 0 && y1 <= 0 && x2 >= layout.width && y2 >= layout.height;
}

} // namespace zv
