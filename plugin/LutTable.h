#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

// A LUT table of size S is S³ entries of three floats (R, G, B), red index fastest, then green,
// then blue: the order of a .cube file's lines. The position of entry (r, g, b):
inline std::size_t lutEntryIndex(int size, int r, int g, int b) {
    const auto s = static_cast<std::size_t>(size);
    return (static_cast<std::size_t>(b) * s + static_cast<std::size_t>(g)) * s +
           static_cast<std::size_t>(r);
}

// The lattice indices of one point of a LUT or of a HALD pattern.
struct LatticePoint {
    int r = 0;
    int g = 0;
    int b = 0;

    friend bool operator==(const LatticePoint&, const LatticePoint&) = default;
};

// The entry at position index of a table of size S: the inverse of lutEntryIndex. A frame-fit
// pattern's cells hold the lattice in this order too, cell i at pixel (i mod width, i div width).
inline LatticePoint lutEntryAt(int size, std::uint64_t index) {
    const auto s = static_cast<std::uint64_t>(size);
    return {static_cast<int>(index % s), static_cast<int>(index / s % s),
            static_cast<int>(index / (s * s))};
}

// A square HALD pattern of level L has N = L² lattice points per axis on L³ × L³ pixels: pixel
// (x, y) holds r = x mod N, g = (y mod L)·L + x div N, b = y div L. Drawing goes from pixel to
// point and extraction back; both use these two so they cannot drift apart.
inline LatticePoint squareHaldPointAt(int level, int x, int y) {
    const int n = level * level;
    return {x % n, (y % level) * level + x / n, y / level};
}

struct PixelPosition {
    int x = 0;
    int y = 0;
};

inline PixelPosition squareHaldPixelOf(int level, int r, int g, int b) {
    const int n = level * level;
    return {(g % level) * n + r, g / level + b * level};
}

} // namespace zv
