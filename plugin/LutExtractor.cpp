#include "plugin/LutExtractor.h"

#include "plugin/LutExtractorInternal.h"
#include "plugin/LutTable.h"

#include <bit>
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

// The eight corners of one cell, c<red><green><blue>.
struct Corners {
    const float *c000, *c100, *c010, *c110, *c001, *c101, *c011, *c111;
};

// The colour at fractions (dr, dg, db) of a cell.
Rgb interpolateInCell(const Corners& c, float dr, float dg, float db) {
    if (dr > dg) {
        if (dg > db)
            return weighted(1 - dr, c.c000, dr - dg, c.c100, dg - db, c.c110, db, c.c111);
        if (dr > db)
            return weighted(1 - dr, c.c000, dr - db, c.c100, db - dg, c.c101, dg, c.c111);
        return weighted(1 - db, c.c000, db - dr, c.c001, dr - dg, c.c101, dg, c.c111);
    }
    if (db > dg)
        return weighted(1 - db, c.c000, db - dg, c.c001, dg - dr, c.c011, dr, c.c111);
    if (db > dr)
        return weighted(1 - dg, c.c000, dg - db, c.c010, db - dr, c.c011, dr, c.c111);
    return weighted(1 - dg, c.c000, dg - dr, c.c010, dr - db, c.c110, db, c.c111);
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

// Where the lattice points of size n lie in a block of floats: point (r, g, b) starts at
// r · redStride + green[g] + blue[b]. A LUT table and the capture buffer of a square or an
// unpadded grid are both addressed this way, so one resampler reads either.
struct Lattice {
    const float* data = nullptr;
    int n = 0;
    std::size_t redStride = 0;
    std::vector<std::size_t> green;
    std::vector<std::size_t> blue;
};

Lattice tableLattice(const float* table, int n) {
    Lattice lattice{table, n, 3, {}, {}};
    for (int i = 0; i < n; ++i) {
        lattice.green.push_back(lutEntryIndex(n, 0, i, 0) * 3);
        lattice.blue.push_back(lutEntryIndex(n, 0, 0, i) * 3);
    }
    return lattice;
}

// The lattice of a layout in a block with rows rowFloats apart, when its points lie as Lattice
// describes: always for a square, for a grid only without row padding (its cells run on from one
// row into the next). Uses the layout as layoutFitsBlock accepted it.
bool blockLattice(const HaldLayoutSpec& layout, const float* data, std::size_t rowFloats,
                  Lattice& lattice) {
    const int n = layout.cubeSize;
    const auto n64 = static_cast<std::size_t>(n);
    lattice = Lattice{data, n, 4, {}, {}};
    if (layout.layoutType == HaldLayoutSpec::kSquare) {
        const auto level = static_cast<std::size_t>(layout.level);
        for (std::size_t i = 0; i < n64; ++i) {
            lattice.green.push_back(i / level * rowFloats + i % level * n64 * 4);
            lattice.blue.push_back(i * level * rowFloats);
        }
        return true;
    }
    if (rowFloats != static_cast<std::size_t>(layout.width) * 4)
        return false;
    for (std::size_t i = 0; i < n64; ++i) {
        lattice.green.push_back(i * n64 * 4);
        lattice.blue.push_back(i * n64 * n64 * 4);
    }
    return true;
}

bool nonFinite(float v) {
    return (std::bit_cast<std::uint32_t>(v) & 0x7F800000u) == 0x7F800000u;
}

// Whether R, G and B of every lattice point are finite: what extraction demands of the whole
// pattern, also where resampling reads only some of it.
bool latticeIsFinite(const Lattice& lattice) {
    for (const std::size_t b : lattice.blue) {
        for (const std::size_t g : lattice.green) {
            const float* point = lattice.data + b + g;
            bool bad = false;
            for (int r = 0; r < lattice.n; ++r, point += lattice.redStride)
                bad |= nonFinite(point[0]) | nonFinite(point[1]) | nonFinite(point[2]);
            if (bad)
                return false;
        }
    }
    return true;
}

// Resamples the lattice to size s into out (s³ entries); false, with out empty, when a result is
// not finite.
bool resampleLattice(const Lattice& lattice, int s, std::vector<float>& out) {
    out.resize(static_cast<std::size_t>(s) * s * s * 3);
    // Every axis samples the same coordinates i / (s - 1), so their cells are found once.
    std::vector<Cell> axis(static_cast<std::size_t>(s));
    const auto step = static_cast<float>(s - 1);
    for (int i = 0; i < s; ++i)
        cellOf(static_cast<float>(i) / step, lattice.n, axis[i].base, axis[i].fraction);

    float* entry = out.data();
    for (const Cell& cb : axis) {
        const std::size_t b0 = lattice.blue[static_cast<std::size_t>(cb.base)];
        const std::size_t b1 = lattice.blue[static_cast<std::size_t>(cb.base) + 1];
        for (const Cell& cg : axis) {
            const std::size_t g0 = lattice.green[static_cast<std::size_t>(cg.base)];
            const std::size_t g1 = lattice.green[static_cast<std::size_t>(cg.base) + 1];
            const float* row00 = lattice.data + g0 + b0;
            const float* row10 = lattice.data + g1 + b0;
            const float* row01 = lattice.data + g0 + b1;
            const float* row11 = lattice.data + g1 + b1;
            for (const Cell& cr : axis) {
                const std::size_t r0 = static_cast<std::size_t>(cr.base) * lattice.redStride;
                const std::size_t r1 = r0 + lattice.redStride;
                const Corners corners{row00 + r0, row00 + r1, row10 + r0, row10 + r1,
                                      row01 + r0, row01 + r1, row11 + r0, row11 + r1};
                const Rgb v = interpolateInCell(corners, cr.fraction, cg.fraction, cb.fraction);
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
        // Below the native size only some lattice points are read: interpolate straight from the
        // block instead of gathering a native table first (for a level-16 square, 192 MiB).
        if (s < n) {
            Lattice lattice;
            if (blockLattice(layout_, data, rowFloats, lattice))
                return latticeIsFinite(lattice) && resampleLattice(lattice, s, out);
        }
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
    return resampleLattice(tableLattice(native.data(), n), s, out);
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
    const auto at = [&](int dr, int dg, int db) {
        return table.data() + lutEntryIndex(size, r1.base + dr, g1.base + dg, b1.base + db) * 3;
    };
    const Corners corners{at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(1, 1, 0),
                          at(0, 0, 1), at(1, 0, 1), at(0, 1, 1), at(1, 1, 1)};
    const Rgb v = interpolateInCell(corners, r1.fraction, g1.fraction, b1.fraction);
    outR = v.r;
    outG = v.g;
    outB = v.b;
}

} // namespace zv
