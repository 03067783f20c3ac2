#pragma once

#include "plugin/HaldLayoutSpec.h"
#include "plugin/SpatialCheck.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zv {

// The LUT read out of a captured pattern, ready for the .cube writer.
struct CapturedLut {
    std::vector<float> table; // size³ entries, see LutTable.h
    SpatialCheckResult spatial;
};

// Extracts the table of the given size from a buffer of layout width × height RGBA
// float pixels without row padding, clamps it to [0, 1] when asked, and checks the clamped table
// for spatial corruption. False (the pattern incomplete, not finite, or the buffer too small for
// the layout) leaves out untouched.
bool extractCapturedLut(std::span<const float> buffer, const HaldLayoutSpec& layout, int size,
                        bool clamp, CapturedLut& out);

// The same, read straight from an image's pixels, so that a capture needs no copy of the frame:
// origin is pixel (0, 0), row y lies y · rowBytes from it (negative for rows stored bottom-up),
// and the image holds at least the layout's width × height RGBA float pixels.
bool extractCapturedLut(const float* origin, std::ptrdiff_t rowBytes, const HaldLayoutSpec& layout,
                        int size, bool clamp, CapturedLut& out);

// The warnings of a written LUT: the layout warning, then the spatial check's message when the
// table looked corrupted, one line feed between the two.
std::string composeCaptureWarnings(const std::string& layoutWarning,
                                   const SpatialCheckResult& spatial);

} // namespace zv
