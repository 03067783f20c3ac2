/*
 * Copies one row of RGBA float pixels from source into output, filling with opaque black where the
 * source does not reach.
 */
#include "plugin/PixelRow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zv {
namespace {

constexpr std::size_t kPixelBytes = 4 * sizeof(float);

void fillOpaqueBlack(float* out, int count) {
    for (int i = 0; i < count; ++i, out += 4) {
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = 0.0f;
        out[3] = 1.0f;
    }
}

} // namespace

void passThroughRow(const PixelRow& source, int x1, int x2, float* out) {
    if (x2 <= x1)
        return;
    // The part of the row the source covers; black on either side of it.
    int from = x2;
    int to = x2;
    // With no source pixels, from and to stay at x2 and the whole row is black. With x1 = 0, x2 =
    // 10 and a source covering 3..7, the row gets 3 black, 4 copied and 3 black pixels.
    if (source.pixels != nullptr) {
        from = std::clamp(source.x1, x1, x2);
        to = std::clamp(source.x2, from, x2);
    }
    fillOpaqueBlack(out, from - x1);
    if (to > from) {
        // The source row is indexed from its own x1, so the copy starts from - source.x1 pixels
        // in.
        const float* in = source.pixels + static_cast<std::ptrdiff_t>(from - source.x1) * 4;
        std::memcpy(out + static_cast<std::ptrdiff_t>(from - x1) * 4, in,
                    static_cast<std::size_t>(to - from) * kPixelBytes);
    }
    fillOpaqueBlack(out + static_cast<std::ptrdiff_t>(to - x1) * 4, x2 - to);
}

} // namespace zv
