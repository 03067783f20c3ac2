#include "plugin/HaldGenerator.h"

namespace zv {

HaldGenerator::HaldGenerator(int lvl)
    : level(lvl), cubeSize(lvl * lvl), imageSize(lvl * lvl * lvl),
      scale(static_cast<float>(lvl * lvl - 1)) {}

void HaldGenerator::pixelToRGB(int x, int y, float& r, float& g, float& b) const {
    const int ri = x % cubeSize;
    const int gi = (y % level) * level + x / cubeSize;
    const int bi = y / level;
    r = static_cast<float>(ri) / scale;
    g = static_cast<float>(gi) / scale;
    b = static_cast<float>(bi) / scale;
}

} // namespace zv
