#pragma once

#include "plugin/HaldLayoutSpec.h"

#include <cstdint>

namespace zv {

// The identity of one rendered frame. Two frames are equal when every field is, the doubles
// compared exactly (a NaN equals nothing).
struct CaptureFrame {
    double time = 0.0;
    double renderScaleX = 1.0;
    double renderScaleY = 1.0;
    std::int32_t field = 0; // the field being rendered, as the OFX support library numbers it
    std::int32_t view = 0;  // the view being rendered; 0 when the host does not say
    std::int32_t renderWidth = 0;
    std::int32_t renderHeight = 0;
    HaldLayoutSpec layout;

    friend bool operator==(const CaptureFrame&, const CaptureFrame&) = default;
};

} // namespace zv
