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

Rgb entryAt(const std::vector<float>& table, int size, int r, int g, int b) {
    const std::size_t i = lutEntryIndex(size, r, g, b) * 3;
    return {table[i], table[i + 1], table[i + 2]};
}

// w0·c0 + w1·c1, then + w2·c2, then + w3·c3: the order is part of the result.
Rgb weighted(float w0, Rgb c0, float w1, Rgb c1, float w2, Rgb c2, float w3, Rgb c3) {
    return {w0 * c0.r + w1 * c1.r + w2 * c2.r + w3 * c3.r,
            w0 * c0.g + w1 * c1.g + w2 * c2.g + w3 * c3.g,
            w0 * c0.b + w1 * c1.b + w2 * c2.b + w3 * c3.b};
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
        for (int b = 0; b < n; ++b) {
            for (int g = 0; g < n; ++g) {
                for (int r = 0; r < n; ++r) {
                    int x = 0;
                    int y = 0;
                    rgbIndexToPixel(r, g, b, x, y);
                    const float* pixel = data + static_cast<std::size_t>(y) * rowFloats +
                                         static_cast<std::size_t>(x) * 4;
                    float* entry = native.data() + lutEntryIndex(n, r, g, b) * 3;
                    for (int c = 0; c < 3; ++c) {
                        if (!finite(pixel[c]))
                            return false;
                        entry[c] = pixel[c];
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
    const LutExtractor extractor({}, s);
    const auto step = static_cast<float>(s - 1);
    for (int b = 0; b < s; ++b) {
        for (int g = 0; g < s; ++g) {
            for (int r = 0; r < s; ++r) {
                float* entry = out.data() + lutEntryIndex(s, r, g, b) * 3;
                extractor.tetrahedralInterpolate(
                    native, n, static_cast<float>(r) / step, static_cast<float>(g) / step,
                    static_cast<float>(b) / step, entry[0], entry[1], entry[2]);
                if (!finite(entry[0]) || !finite(entry[1]) || !finite(entry[2])) {
                    out.clear();
                    return false;
                }
            }
        }
    }
    return true;
}

void LutExtractor::tetrahedralInterpolate(const std::vector<float>& table, int size, float r,
                                          float g, float b, float& outR, float& outG,
                                          float& outB) const {
    int br = 0, bg = 0, bb = 0;
    float dr = 0.0f, dg = 0.0f, db = 0.0f;
    cellOf(r, size, br, dr);
    cellOf(g, size, bg, dg);
    cellOf(b, size, bb, db);
    const auto corner = [&](int x, int y, int z) {
        return entryAt(table, size, br + x, bg + y, bb + z);
    };
    const Rgb c000 = corner(0, 0, 0);
    const Rgb c111 = corner(1, 1, 1);

    Rgb v;
    if (dr > dg) {
        if (dg > db)
            v = weighted(1 - dr, c000, dr - dg, corner(1, 0, 0), dg - db, corner(1, 1, 0), db,
                         c111);
        else if (dr > db)
            v = weighted(1 - dr, c000, dr - db, corner(1, 0, 0), db - dg, corner(1, 0, 1), dg,
                         c111);
        else
            v = weighted(1 - db, c000, db - dr, corner(0, 0, 1), dr - dg, corner(1, 0, 1), dg,
                         c111);
    } else if (db > dg) {
        v = weighted(1 - db, c000, db - dg, corner(0, 0, 1), dg - dr, corner(0, 1, 1), dr, c111);
    } else if (db > dr) {
        v = weighted(1 - dg, c000, dg - db, corner(0, 1, 0), db - dr, corner(0, 1, 1), dr, c111);
    } else {
        v = weighted(1 - dg, c000, dg - dr, corner(0, 1, 0), dr - db, corner(1, 1, 0), db, c111);
    }
    outR = v.r;
    outG = v.g;
    outB = v.b;
}

} // namespace zv
