#pragma once

namespace zv {

// The identity colour of every pixel of a square HALD layout of level L: N = L² lattice points per
// axis on a square of L³ pixels. Pixel (x, y) holds r = x mod N, g = (y mod L)·L + x div N,
// b = y div L.
struct HaldGenerator {
    explicit HaldGenerator(int level);

    // Lattice indices of pixel (x, y) divided by N - 1, so 0 maps to 0.0 and N - 1 to 1.0. The
    // caller keeps (x, y) inside the square; runs once per pattern pixel, so it stays pure.
    void pixelToRGB(int x, int y, float& r, float& g, float& b) const;

    int level;
    int cubeSize;
    int imageSize;
    float scale;
};

} // namespace zv
