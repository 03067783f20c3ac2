#pragma once

#include <string>
#include <vector>

namespace zv {

struct SpatialCheckResult {
    bool suspicious = false;
    std::string message;
};

// Looks for the traces a spatial effect (blur, sharpen, grain, resize) leaves in an extracted
// table of the given size: a bent red ramp. Only reports; the table is still written.
SpatialCheckResult validateLutForSpatialCorruption(const std::vector<float>& lut, int size);

} // namespace zv
