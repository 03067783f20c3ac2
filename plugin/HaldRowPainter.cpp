#include "plugin/HaldRowPainter.h"

#include "plugin/LutTable.h"

#include <algorithm>
#include <cstddef>

namespace zv {
namespace {

// The generator of a frame-fit layout is never asked; level 8 keeps its fields sane.
int generatorLevel(const HaldLayoutSpec& layout) {
    return layout.level >= 1 ? layout.level : 8;
}

void putPixel(float* out, float r, float g, float b) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = 1.0f;
}

} // namespace

HaldRowPainter::HaldRowPainter(const HaldLayoutSpec& layout)
    : layout_(layout), generator_(generatorLevel(layout)) {
    if (layout_.layoutType == HaldLayoutSpec::kSquare) {
        // The generator's own values; a square of another size than L³ is drawn pixel by pixel.
        if (layout_.width == generator_.imageSize && layout_.height == generator_.imageSize) {
            levels_.resize(static_cast<std::size_t>(generator_.cubeSize));
            for (int i = 0; i < generator_.cubeSize; ++i)
                levels_[static_cast<std::size_t>(i)] = static_cast<float>(i) / generator_.scale;
        }
    } else if (layout_.cubeSize >= 2) {
        const auto scale = static_cast<float>(layout_.cubeSize - 1);
        levels_.resize(static_cast<std::size_t>(layout_.cubeSize));
        for (int i = 0; i < layout_.cubeSize; ++i)
            levels_[static_cast<std::size_t>(i)] = static_cast<float>(i) / scale;
    }
}

std::uint64_t HaldRowPainter::drawRow(int y, int x1, int x2, const PixelRow& source,
                                      float* out) const {
    if (x2 <= x1)
        return 0;
    if (y < 0 || y >= layout_.height) {
        passThroughRow(source, x1, x2, out);
        return 0;
    }
    // Source left of the pattern, the pattern, source right of it.
    const int p1 = std::clamp(0, x1, x2);
    const int p2 = std::clamp(layout_.width, p1, x2);
    passThroughRow(source, x1, p1, out);
    float* pattern = out + static_cast<std::ptrdiff_t>(p1 - x1) * 4;
    const std::uint64_t cells = layout_.layoutType == HaldLayoutSpec::kSquare
                                    ? drawSquare(y, p1, p2, pattern)
                                    : drawFrameFit(y, p1, p2, pattern);
    passThroughRow(source, p2, x2, out + static_cast<std::ptrdiff_t>(p2 - x1) * 4);
    return cells;
}

// Pixel (x, y) of the square holds r = x mod N, g = (y mod L)·L + x div N, b = y div L: along a
// row b stays, and r and g are carried instead of divided out per pixel.
std::uint64_t HaldRowPainter::drawSquare(int y, int x1, int x2, float* out) const {
    if (x2 <= x1)
        return 0;
    if (levels_.empty()) {
        for (int x = x1; x < x2; ++x, out += 4) {
            float r = 0.0f, g = 0.0f, b = 0.0f;
            generator_.pixelToRGB(x, y, r, g, b);
            putPixel(out, r, g, b);
        }
        return static_cast<std::uint64_t>(x2 - x1);
    }
    const int n = generator_.cubeSize;
    const LatticePoint first = squareHaldPointAt(generator_.level, x1, y);
    const float blue = levels_[static_cast<std::size_t>(first.b)];
    int r = first.r;
    auto g = static_cast<std::size_t>(first.g);
    for (int x = x1; x < x2; ++x, out += 4) {
        putPixel(out, levels_[static_cast<std::size_t>(r)], levels_[g], blue);
        if (++r == n) {
            r = 0;
            ++g;
        }
    }
    return static_cast<std::uint64_t>(x2 - x1);
}

// Cell i = width · y + x holds lattice point (i mod N, (i div N) mod N, i div N²) while i < N³;
// the indices are carried along the row instead of divided out per pixel.
std::uint64_t HaldRowPainter::drawFrameFit(int y, int x1, int x2, float* out) const {
    if (x2 <= x1)
        return 0;
    const auto n = static_cast<std::uint64_t>(layout_.cubeSize);
    const std::uint64_t total = levels_.empty() ? 0 : n * n * n;
    std::uint64_t cell = static_cast<std::uint64_t>(layout_.width) * static_cast<std::uint64_t>(y) +
                         static_cast<std::uint64_t>(x1);
    const std::uint64_t end = cell + static_cast<std::uint64_t>(x2 - x1);
    const std::uint64_t drawnEnd = std::clamp(total, cell, end);

    std::size_t r = 0, g = 0, b = 0;
    if (cell < drawnEnd) {
        const LatticePoint first = lutEntryAt(layout_.cubeSize, cell);
        r = static_cast<std::size_t>(first.r);
        g = static_cast<std::size_t>(first.g);
        b = static_cast<std::size_t>(first.b);
    }
    for (std::uint64_t i = cell; i < drawnEnd; ++i, out += 4) {
        putPixel(out, levels_[r], levels_[g], levels_[b]);
        if (++r == levels_.size()) {
            r = 0;
            if (++g == levels_.size()) {
                g = 0;
                ++b;
            }
        }
    }
    for (std::uint64_t i = drawnEnd; i < end; ++i, out += 4)
        putPixel(out, 0.0f, 0.0f, 0.0f); // padding after the last lattice point
    return drawnEnd - cell;
}

} // namespace zv
