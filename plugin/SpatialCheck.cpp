/*
 * Flags an extracted table whose red axis bends more sharply than a colour grade would, judged by
 * the largest second difference along it, and picks a warning by the brightness of the first and
 * last entries.
 */
#include "plugin/SpatialCheck.h"

#include "plugin/LutTable.h"

#include <cmath>

namespace zv {
namespace {

// A pure colour grade bends the red ramp only gently between neighbouring lattice points.
constexpr float kMaxSecondDifference = 0.05f;

float luma(const std::vector<float>& lut, std::size_t entry) {
    const float* c = lut.data() + entry * 3;
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}

} // namespace

SpatialCheckResult validateLutForSpatialCorruption(const std::vector<float>& lut, int size) {
    SpatialCheckResult result;
    if (size < 3)
        return result;
    // Index of the lattice's last entry; unless the table holds three floats for every entry up to
    // it, nothing is reported.
    const std::size_t last = lutEntryIndex(size, size - 1, size - 1, size - 1);
    if (lut.size() < (last + 1) * 3)
        return result;

    // The first `size` entries are the red axis (green and blue at index 0).
    float largest = 0.0f;
    // Second difference of three neighbouring red values: 0.0, 0.1 and 0.3 give |0.2 - 0.1| = 0.1,
    // above the 0.05 limit.
    for (int i = 2; i < size; ++i) {
        const float r0 = lut[3 * static_cast<std::size_t>(i - 2)];
        const float r1 = lut[3 * static_cast<std::size_t>(i - 1)];
        const float r2 = lut[3 * static_cast<std::size_t>(i)];
        const float bend = std::fabs((r2 - r1) - (r1 - r0));
        if (bend > largest)
            largest = bend;
    }
    if (!(largest > kMaxSecondDifference))
        return result;

    result.suspicious = true;
    // A first entry brighter than 0.2 luma or a last entry darker than 0.5 selects the stronger
    // warning.
    if (luma(lut, 0) > 0.2f || luma(lut, last) < 0.5f)
        result.message = "LUT may be corrupted by spatial effects (blur, sharpen, grain, resize). "
                         "Disable spatial nodes before capturing.";
    else
        result.message = "LUT shows signs of spatial corruption. Check for blur, sharpen, or "
                         "grain nodes in the pipeline.";
    return result;
}

} // namespace zv
