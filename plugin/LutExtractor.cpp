#include "plugin/LutExtractor.h"

#include "plugin/LutExtractorInternal.h"
#include "plugin/LutTable.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace zv {
namespace {

struct Rgb {
    float r, g, b;
};

// The four corners of one tetrahedron, weighted and summed as w0·c0 + w1·c1, then + w2·c2, then
// + w3·c3: the order is part of the result.
Rgb weighted(float w0, const float* c0, float w1, const float* c1, float w2, const float* c2,
             float w3, const float* c3) {
    return {w0 * c0[0] + w1 * c1[0] + w2 * c2[0] + w3 * c3[0],
            w0 * c0[1] + w1 * c1[1] + w2 * c2[1] + w3 * c3[1],
            w0 * c0[2] + w1 * c1[2] + w2 * c2[2] + w3 * c3[2]};
}

// The colour at fractions (dr, dg, db) of the cell whose base corner c000 points into a table of
// size n (entries of three floats, red fastest).
Rgb interpolateInCell(const float* c000, std::size_t n, float dr, float dg, float db) {
    const std::size_t red = 3;
    const std::size_t green = 3 * n;
    const std::size_t blue = 3 * n * n;
    const float* c111 = c000 + red + green + blue;
    if (dr > dg) {
        if (dg > db)
            return weighted(1 - dr, c000, dr - dg, c000 + red, dg - db, c000 + red + green, db,
                            c111);
        if (dr > db)
            return weighted(1 - dr, c000, dr - db, c000 + red, db - dg, c000 + red + blue, dg,
                            c111);
        return weighted(1 - db, c000, db - dr, c000 + blue, dr - dg, c000 + red + blue, dg, c111);
    }
    if (db > dg)
        return weighted(1 - db, c000, db - dg, c000 + blue, dg - dr, c000 + green + blue, dr, c111);
    if (db > dr)
        return weighted(1 - dg, c000, dg - db, c000 + green, db - dr, c000 + green + blue, dr,
                        c111);
    return weighted(1 - dg, c000, dg - dr, c000 + green, dr - db, c000 + red + green, db, c111);
}

// The lower corner of the cell holding coordinate c and the fraction beyond it. The base stays
// within 0 … N-2 and the fraction is not clamped, so 1.0 lands on the far corner with weight 1.
void cellOf(float c, int size, int& base, float& fraction) {
    const float f = c * static_cast<float>(size - 1);
    const float lower = std::floor(f);
    // Compared as floats first so that a NaN or a huge coordinate never reaches the conversion.
    if (lower >= static_cast<float>(size - 2))
        base = size - 2;
    else if (lower > 0.0f)
        base = static_cast<int>(lower);
    else
        base = 0;
    fraction = f - static_cast<float>(base);
}

bool finite(float v) {
    return std::isfinite(v);
}

struct Cell {
    int base = 0;
    float fraction = 0.0f;
};

} // namespace

LutExtractor::LutExtractor(const HaldLayoutSpec& layout, int outputSize)
    : layout_(layout), outputSize_(outputSize) {}

void LutExtractor::rgbIndexToPixel(int r, int g, int b, int& x, int& y) const {
    const int n = layout_.cubeSize;
    if (layout_.layoutType == HaldLayoutSpec::kSquare) {
        const int l = layout_.level;
        x = (g % l) * n + r;
        y = g / l + b * l;
        return;
    }
    const auto cell = (static_cast<std::uint64_t>(b) * static_cast<std::uint64_t>(n) +
                       static_cast<std::uint64_t>(g)) *
                          static_cast<std::uint64_t>(n) +
                      static_cast<std::uint64_t>(r);
    const auto w = static_cast<std::uint64_t>(layout_.width);
    x = static_cast<int>(cell % w);
    y = static_cast<int>(cell / w);
}

bool LutExtractor::layoutFitsBlock(int imageWidth, int imageHeight, int rowStrideBytes) const {
    const int n = layout_.cubeSize;
    if (outputSize_ < 2 || n < 2 || layout_.width < 1 || layout_.height < 1)
        return false;
    const auto n64 = static_cast<std::uint64_t>(n);
    // n < 2^21 keeps n³ inside 64 bits; a larger cube fits no 32-bit layout anyway.
    if (n >= (1 << 21) || n64 * n64 * n64 > static_cast<std::uint64_t>(layout_.width) *
                                                static_cast<std::uint64_t>(layout_.height))
        return false;
    // A square's lattice lies where its level puts it; a level that does not belong to N would
    // place points outside the layout.
    if (layout_.layoutType == HaldLayoutSpec::kSquare &&
        (layout_.level < 1 || layout_.level * layout_.level != n ||
         n * layout_.level > layout_.width || n * layout_.level > layout_.height))
        return false;
    if (rowStrideBytes < 1 || imageWidth < layout_.width || imageHeight < layout_.height)
        return false;
    return rowStrideBytes % 4 == 0 &&
           16 * static_cast<std::int64_t>(imageWidth) <= static_cast<std::int64_t>(rowStrideBytes);
}

bool LutExtractor::extractFromHaldRegion(const float* data, int imageWidth, int imageHeight,
                                         int rowStrideBytes, std::vector<float>& out) const {
    out.clear();
    if (data == nullptr || !layoutFitsBlock(imageWidth, imageHeight, rowStrideBytes))
        return false;
    const int n = layout_.cubeSize;
    const int s = outputSize_;
    const std::size_t rowFloats = static_cast<std::size_t>(rowStrideBytes) / 4;
    try {
        std::vector<float> native(static_cast<std::size_t>(n) * n * n * 3);
        float* entry = native.data();
        // Lattice order; the red points of one (g, b) follow each other in the layout, so only
        // the first one's pixel is looked up.
        for (int b = 0; b < n; ++b) {
            for (int g = 0; g < n; ++g) {
                int x = 0;
                int y = 0;
                rgbIndexToPixel(0, g, b, x, y);
                for (int r = 0; r < n; ++r, entry += 3) {
                    const float* pixel = data + static_cast<std::size_t>(y) * rowFloats +
                                         static_cast<std::size_t>(x) * 4;
                    if (!finite(pixel[0]) || !finite(pixel[1]) || !finite(pixel[2]))
                        return false;
                    entry[0] = pixel[0];
                    entry[1] = pixel[1];
                    entry[2] = pixel[2];
                    if (++x == layout_.width) { // a grid's cells run on into the next row
                        x = 0;
                        ++y;
                    }
                }
            }
        }
        if (s == n) {
            out = std::move(native);
            return true;
        }

        return resampleLutTable(native, n, s, out);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

bool resampleLutTable(const std::vector<float>& native, int n, int s, std::vector<float>& out) {
    out.resize(static_cast<std::size_t>(s) * s * s * 3);
    // Every axis samples the same coordinates i / (s - 1), so their cells are found once.
    std::vector<Cell> axis(static_cast<std::size_t>(s));
    const auto step = static_cast<float>(s - 1);
    for (int i = 0; i < s; ++i)
        cellOf(static_cast<float>(i) / step, n, axis[i].base, axis[i].fraction);

    float* entry = out.data();
    for (const Cell& cb : axis) {
        for (const Cell& cg : axis) {
            const float* row = native.data() + lutEntryIndex(n, 0, cg.base, cb.base) * 3;
            for (const Cell& cr : axis) {
                const Rgb v = interpolateInCell(row + static_cast<std::size_t>(cr.base) * 3,
                                                static_cast<std::size_t>(n), cr.fraction,
                                                cg.fraction, cb.fraction);
                if (!finite(v.r) || !finite(v.g) || !finite(v.b)) {
                    out.clear();
                    return false;
                }
                entry[0] = v.r;
                entry[1] = v.g;
                entry[2] = v.b;
                entry += 3;
            }
        }
    }
    return true;
}

void LutExtractor::tetrahedralInterpolate(const std::vector<float>& table, int size, float r,
                                          float g, float b, float& outR, float& outG,
                                          float& outB) const {
    Cell r1;
    Cell g1;
    Cell b1;
    cellOf(r, size, r1.base, r1.fraction);
    cellOf(g, size, g1.base, g1.fraction);
    cellOf(b, size, b1.base, b1.fraction);
    const Rgb v =
        interpolateInCell(table.data() + lutEntryIndex(size, r1.base, g1.base, b1.base) * 3,
                          static_cast<std::size_t>(size), r1.fraction, g1.fraction, b1.fraction);
    outR = v.r;
    outG = v.g;
    outB = v.b;
}

} // namespace zv
