#include "plugin/LargestMagnitude.h"

#include "plugin/CubeWriterInternal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zv {
namespace {

// Magnitudes compare as their bit patterns do, and every non-finite one lies above the largest
// finite one: the largest magnitude, found without branches, answers for all. Several running
// maxima, so that the comparisons do not wait on each other and the compiler can keep them in
// vector registers.
template <std::size_t Lanes>
[[gnu::always_inline]] inline float largestOf(const float* values, std::size_t count) {
    std::array<std::uint32_t, Lanes> most{};
    const auto magnitude = [](float v) {
        return std::bit_cast<std::uint32_t>(v) & 0x7FFFFFFFu;
    };
    std::size_t i = 0;
    for (; i + Lanes <= count; i += Lanes) {
        for (std::size_t lane = 0; lane < Lanes; ++lane)
            most[lane] = std::max(most[lane], magnitude(values[i + lane]));
    }
    for (; i < count; ++i)
        most[0] = std::max(most[0], magnitude(values[i]));
    return std::bit_cast<float>(*std::max_element(most.begin(), most.end()));
}

#if defined(__x86_64__)
// Twice as fast where the processor has it: the baseline instruction set has no unsigned
// 32-bit maximum.
__attribute__((target("avx2"))) float largestOfAvx2(const float* values, std::size_t count) {
    return largestOf<32>(values, count);
}
#endif

} // namespace

float largestMagnitude(const float* values, std::size_t count) {
#if defined(__x86_64__)
    if (entryLinesUseVectors())
        return largestOfAvx2(values, count);
#endif
    return largestOf<16>(values, count);
}

} // namespace zv
