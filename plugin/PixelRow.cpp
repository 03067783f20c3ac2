#include "plugin/PixelRow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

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

void fillNotReceived(float* capture, int count) {
    if (count > 0)
        std::fill_n(capture, static_cast<std::size_t>(count) * 4,
                    std::numeric_limits<float>::quiet_NaN());
}

void passThroughRow(const PixelRow& source, int x1, int x2, float* out, float* capture,
                    int captureWidth) {
    if (x2 <= x1) {
        if (capture != nullptr)
            fillNotReceived(capture, captureWidth);
        return;
    }
    // The part of the row the source covers; black on either side of it.
    int from = x2;
    int to = x2;
    if (source.pixels != nullptr) {
        from = std::clamp(source.x1, x1, x2);
        to = std::clamp(source.x2, from, x2);
    }
    fillOpaqueBlack(out, from - x1);
    // The capture row's pixels that no source pixel reaches stay NaN: not received.
    int c1 = 0;
    int c2 = 0;
    if (to > from) {
        const float* in = source.pixels + static_cast<std::ptrdiff_t>(from - source.x1) * 4;
        std::memcpy(out + static_cast<std::ptrdiff_t>(from - x1) * 4, in,
                    static_cast<std::size_t>(to - from) * kPixelBytes);
        if (capture != nullptr) {
            c1 = std::clamp(from, 0, captureWidth);
            c2 = std::clamp(to, c1, captureWidth);
            if (c2 > c1)
                std::memcpy(capture + static_cast<std::ptrdiff_t>(c1) * 4,
                            in + static_cast<std::ptrdiff_t>(c1 - from) * 4,
                            static_cast<std::size_t>(c2 - c1) * kPixelBytes);
        }
    }
    if (capture != nullptr) {
        fillNotReceived(capture, c1);
        fillNotReceived(capture + static_cast<std::ptrdiff_t>(c2) * 4, captureWidth - c2);
    }
    fillOpaqueBlack(out + static_cast<std::ptrdiff_t>(to - x1) * 4, x2 - to);
}

} // namespace zv
