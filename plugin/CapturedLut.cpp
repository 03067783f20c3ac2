/*
 * Turns a captured float buffer into a LUT table through LutExtractor, then clamps it and runs the
 * spatial check. It also merges the two warning texts.
 */
#include "plugin/CapturedLut.h"

#include "plugin/LutExtractor.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace zv {

bool extractCapturedLut(std::span<const float> buffer, const HaldLayoutSpec& layout, int size,
                        bool clamp, CapturedLut& out) {
    // Capping width keeps 16 * width, the row stride in bytes for four 4-byte floats per pixel,
    // inside int.
    if (layout.width < 1 || layout.height < 1 ||
        layout.width > std::numeric_limits<int>::max() / 16)
        return false;
    const std::size_t pixels =
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    // Four floats per pixel: for example, a 512 × 512 layout needs at least 1,048,576 floats.
    if (buffer.size() < pixels * 4)
        return false;

    std::vector<float> table;
    if (!LutExtractor(layout, size)
             .extractFromHaldRegion(buffer.data(), layout.width, layout.height, 16 * layout.width,
                                    table))
        return false;
    if (clamp) {
        // Written as 0, not -0: a -0.0 from the grade would pass std::clamp unchanged.
        for (float& v : table)
            v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    }
    // The check runs on the clamped table, so it sees the values that will be written.
    out.spatial = validateLutForSpatialCorruption(table, size);
    out.table = std::move(table);
    return true;
}

std::string composeCaptureWarnings(const std::string& layoutWarning,
                                   const SpatialCheckResult& spatial) {
    // With no suspicion, or an empty message, only the layout warning remains, which may itself be
    // empty.
    if (!spatial.suspicious || spatial.message.empty())
        return layoutWarning;
    return layoutWarning.empty() ? spatial.message : layoutWarning + "\n" + spatial.message;
}

} // namespace zv
