/*
 * Computes the identity colour of a square HALD pixel from the lattice point squareHaldPointAt
 * gives; level 4 means N = 16 and 64 pixels a side, and scale 15 turns index 3 into 0.2.
 */
#include "plugin/HaldGenerator.h"

#include "plugin/LutTable.h"

namespace zv {

HaldGenerator::HaldGenerator(int lvl)
    : level(lvl), cubeSize(lvl * lvl), imageSize(lvl * lvl * lvl),
      scale(static_cast<float>(lvl * lvl - 1)) {}

void HaldGenerator::pixelToRGB(int x, int y, float& r, float& g, float& b) const {
    const LatticePoint point = squareHaldPointAt(level, x, y);
    r = static_cast<float>(point.r) / scale;
    g = static_cast<float>(point.g) / scale;
    b = static_cast<float>(point.b) / scale;
}

} // namespace zv
