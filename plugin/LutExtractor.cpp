#include "plugin/LutExtractor.h"

#include "plugin/LutExtractorInternal.h"
#include "plugin/LutTable.h"

#include <algorithm>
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

// The axes (0 red, 1 green, 2 blue) in the order a walk along the edges of a cell from corner
// 000 to corner 111 takes them: by decreasing fraction, ties broken as walkThrough breaks them.
// The walk's four corners are the tetrahedron the colour lies in.
struct Walk {
    unsigned char first, second, third;
};

Walk walkThrough(float dr, float dg, float db) {
    if (dr > dg) {
        if (dg > db)
            return {0, 1, 2};
        if (dr > db)
            return {0, 2, 1};
        return {2, 0, 1};
    }
    if (db > dg)
        return {2, 1, 0};
    if (db > dr)
        return {1, 2, 0};
    return {1, 0, 2};
}

// The colour at fractions d (red, green, blue) of the cell whose corner 000 is at c0, the
// corners one step further along each axis lying step[axis] floats on.
[[gnu::always_inline]] inline Rgb interpolateInCell(const float* c0, const std::ptrdiff_t step[3],
                                                    const float d[3]) {
    const Walk w = walkThrough(d[0], d[1], d[2]);
    const float* c1 = c0 + step[w.first];
    const float* c2 = c1 + step[w.second];
    const float* c3 = c2 + step[w.third];
    return weighted(1 - d[w.first], c0, d[w.first] - d[w.second], c1, d[w.second] - d[w.third], c2,
                    d[w.third], c3);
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

bool nonFinite(float v) {
    return (std::bit_cast<std::uint32_t>(v) & 0x7F800000u) == 0x7F800000u;
}

bool allFinite(const float* begin, const float* end) {
    std::uint32_t bad = 0;
    for (const float* v = begin; v != end; ++v)
        bad |= nonFinite(*v);
    return bad == 0;
}

struct Cell {
    int base = 0;
    float fraction = 0.0f;
};

// Where the lattice points of size n lie in a block of floats: point (r, g, b) starts at
// r · redStride + green[g] + blue[b] (offsets are signed: an image's rows may run bottom-up). A
// LUT table and the pixels of a square or an unpadded grid are both addressed this way, so one
// resampler reads either.
struct Lattice {
    const float* data = nullptr;
    int n = 0;
    std::ptrdiff_t redStride = 0;
    std::vector<std::ptrdiff_t> green;
    std::vector<std::ptrdiff_t> blue;
};

std::ptrdiff_t tableOffset(int n, int r, int g, int b) {
    return static_cast<std::ptrdiff_t>(lutEntryIndex(n, r, g, b) * 3);
}

Lattice tableLattice(const float* table, int n) {
    Lattice lattice{table, n, 3, {}, {}};
    for (int i = 0; i < n; ++i) {
        lattice.green.push_back(tableOffset(n, 0, i, 0));
        lattice.blue.push_back(tableOffset(n, 0, 0, i));
    }
    return lattice;
}

// The lattice of a layout in a block with rows rowFloats apart, when its points lie as Lattice
// describes: always for a square, for a grid only without row padding (its cells run on from one
// row into the next). Uses the layout as layoutFitsBlock accepted it.
bool blockLattice(const HaldLayoutSpec& layout, const float* data, std::ptrdiff_t rowFloats,
                  Lattice& lattice) {
    const int n = layout.cubeSize;
    lattice = Lattice{data, n, 4, {}, {}};
    if (layout.layoutType == HaldLayoutSpec::kSquare) {
        const auto at = [&](PixelPosition p) {
            return static_cast<std::ptrdiff_t>(p.y) * rowFloats +
                   static_cast<std::ptrdiff_t>(p.x) * 4;
        };
        for (int i = 0; i < n; ++i) {
            lattice.green.push_back(at(squareHaldPixelOf(layout.level, 0, i, 0)));
            lattice.blue.push_back(at(squareHaldPixelOf(layout.level, 0, 0, i)));
        }
        return true;
    }
    if (rowFloats != static_cast<std::ptrdiff_t>(layout.width) * 4)
        return false;
    for (int i = 0; i < n; ++i) {
        lattice.green.push_back(static_cast<std::ptrdiff_t>(lutEntryIndex(n, 0, i, 0) * 4));
        lattice.blue.push_back(static_cast<std::ptrdiff_t>(lutEntryIndex(n, 0, 0, i) * 4));
    }
    return true;
}

// Whether R, G and B of every lattice point are finite: what extraction demands of the whole
// pattern, also where resampling reads only some of it.
bool latticeIsFinite(const Lattice& lattice) {
    for (const std::ptrdiff_t b : lattice.blue) {
        for (const std::ptrdiff_t g : lattice.green) {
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

// Byte offsets from point 0 of a lattice row at which to prefetch it: one per cache line that
// holds points the cells along axis read, at most one per cell. Cells less than half a line
// apart are fetched as one stretch, a line at a time from its start; the tail of a stretch that
// ends inside a line not yet fetched is left to the reads (fetching it too measured slower).
std::vector<std::ptrdiff_t> rowPrefetchOffsets(const std::vector<Cell>& axis,
                                               std::ptrdiff_t redStride) {
    constexpr std::ptrdiff_t kLine = 64;
    constexpr auto kFloat = static_cast<std::ptrdiff_t>(sizeof(float));
    std::vector<std::ptrdiff_t> offsets;
    std::ptrdiff_t start = 0;
    std::ptrdiff_t end = 0; // the stretch [start, end); the cells' bases never decrease
    const auto addStretch = [&] {
        for (std::ptrdiff_t at = start; at < end; at += kLine)
            offsets.push_back(at);
    };
    for (std::size_t i = 0; i < axis.size(); ++i) {
        // A cell reads R, G and B of its points base and base + 1: at most 28 bytes, so with
        // gaps under half a line a stretch holds no more lines than cells.
        const std::ptrdiff_t from = axis[i].base * redStride * kFloat;
        const std::ptrdiff_t to = ((axis[i].base + 1) * redStride + 3) * kFloat;
        if (i > 0 && from < end + kLine / 2) {
            end = std::max(end, to);
            continue;
        }
        if (i > 0)
            addStretch();
        start = from;
        end = to;
    }
    addStretch();
    return offsets;
}

// Resamples the lattice to size s into out (s³ entries); false, with out empty, when a result is
// not finite.
bool resampleLattice(const Lattice& lattice, int s, std::vector<float>& out) {
    out.resize(static_cast<std::size_t>(s) * s * s * 3);
    // Every axis samples the same coordinates i / (s - 1), so their cells are found once.
    std::vector<Cell> axis(static_cast<std::size_t>(s));
    const auto last = static_cast<float>(s - 1);
    for (int i = 0; i < s; ++i)
        cellOf(static_cast<float>(i) / last, lattice.n, axis[i].base, axis[i].fraction);

    // The output rows (green, blue) in order, each with the corner 000 of its cells at red 0.
    struct Row {
        const float* c000;
        std::ptrdiff_t green, blue; // from a corner to the one a green or a blue step further
        float dg, db;
    };
    std::vector<Row> rows;
    rows.reserve(axis.size() * axis.size());
    for (const Cell& cb : axis) {
        const std::ptrdiff_t b0 = lattice.blue[static_cast<std::size_t>(cb.base)];
        const std::ptrdiff_t b1 = lattice.blue[static_cast<std::size_t>(cb.base) + 1];
        for (const Cell& cg : axis) {
            const std::ptrdiff_t g0 = lattice.green[static_cast<std::size_t>(cg.base)];
            const std::ptrdiff_t g1 = lattice.green[static_cast<std::size_t>(cg.base) + 1];
            rows.push_back({lattice.data + g0 + b0, g1 - g0, b1 - b0, cg.fraction, cb.fraction});
        }
    }

    // A large lattice is read a few cache lines per lattice row, rows far apart, so the processor
    // cannot guess what comes next and every row would wait for memory: the next output row's
    // lattice rows are fetched while this one is interpolated, spread over its points.
    const std::vector<std::ptrdiff_t> offsets = rowPrefetchOffsets(axis, lattice.redStride);
    float* entry = out.data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // The next row's cells lie at the same reds; their walks read corner 000, 111 and one
        // row between, both on a tie.
        const Row& next = rows[std::min(i + 1, rows.size() - 1)];
        const auto bytes = [](const float* p) {
            return reinterpret_cast<const char*>(p);
        };
        const char* const ahead000 = bytes(next.c000);
        const char* const aheadGreen = bytes(next.c000 + next.green);
        const char* const aheadBlue = bytes(next.c000 + next.blue);
        const char* const ahead111 = bytes(next.c000 + next.green + next.blue);
        const bool greenRow = next.dg >= next.db;
        const bool blueRow = next.db >= next.dg;
        std::size_t fetched = 0;

        const std::ptrdiff_t step[3] = {lattice.redStride, row.green, row.blue};
        float* const rowStart = entry;
        for (const Cell& cr : axis) {
            // No more offsets than cells: one line of each lattice row per point at most.
            if (fetched < offsets.size()) {
                const std::ptrdiff_t at = offsets[fetched++];
                __builtin_prefetch(ahead000 + at);
                if (greenRow)
                    __builtin_prefetch(aheadGreen + at);
                if (blueRow)
                    __builtin_prefetch(aheadBlue + at);
                __builtin_prefetch(ahead111 + at);
            }
            const std::ptrdiff_t red = cr.base * lattice.redStride;
            const float d[3] = {cr.fraction, row.dg, row.db};
            const Rgb v = interpolateInCell(row.c000 + red, step, d);
            entry[0] = v.r;
            entry[1] = v.g;
            entry[2] = v.b;
            entry += 3;
        }
        // Checked a row at a time, while it is in cache, in a loop the compiler vectorises.
        if (!allFinite(rowStart, entry)) {
            out.clear();
            return false;
        }
    }
    return true;
}

} // namespace

LutExtractor::LutExtractor(const HaldLayoutSpec& layout, int outputSize)
    : layout_(layout), outputSize_(outputSize) {}

void LutExtractor::rgbIndexToPixel(int r, int g, int b, int& x, int& y) const {
    if (layout_.layoutType == HaldLayoutSpec::kSquare) {
        const PixelPosition p = squareHaldPixelOf(layout_.level, r, g, b);
        x = p.x;
        y = p.y;
        return;
    }
    const auto cell = static_cast<std::uint64_t>(lutEntryIndex(layout_.cubeSize, r, g, b));
    const auto w = static_cast<std::uint64_t>(layout_.width);
    x = static_cast<int>(cell % w);
    y = static_cast<int>(cell / w);
}

bool LutExtractor::layoutFitsBlock(int imageWidth, int imageHeight,
                                   std::ptrdiff_t rowStrideBytes) const {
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
    if (imageWidth < layout_.width || imageHeight < layout_.height)
        return false;
    const std::ptrdiff_t rowBytes = rowStrideBytes < 0 ? -rowStrideBytes : rowStrideBytes;
    return rowStrideBytes % 4 == 0 && 16 * static_cast<std::int64_t>(imageWidth) <= rowBytes;
}

bool LutExtractor::extractFromHaldRegion(const float* data, int imageWidth, int imageHeight,
                                         std::ptrdiff_t rowStrideBytes,
                                         std::vector<float>& out) const {
    out.clear();
    if (data == nullptr || !layoutFitsBlock(imageWidth, imageHeight, rowStrideBytes))
        return false;
    const int n = layout_.cubeSize;
    const int s = outputSize_;
    const std::ptrdiff_t rowFloats = rowStrideBytes / 4;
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
                    const float* pixel = data + static_cast<std::ptrdiff_t>(y) * rowFloats +
                                         static_cast<std::ptrdiff_t>(x) * 4;
                    if (nonFinite(pixel[0]) || nonFinite(pixel[1]) || nonFinite(pixel[2]))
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
    const float* c000 = table.data() + lutEntryIndex(size, r1.base, g1.base, b1.base) * 3;
    const auto n = static_cast<std::ptrdiff_t>(size);
    const std::ptrdiff_t step[3] = {3, 3 * n, 3 * n * n};
    const float d[3] = {r1.fraction, g1.fraction, b1.fraction};
    const Rgb v = interpolateInCell(c000, step, d);
    outR = v.r;
    outG = v.g;
    outB = v.b;
}

} // namespace zv
