#pragma once

#include "ofx/support/Arguments.h"
#include "plugin/CaptureFrame.h"
#include "plugin/HaldLayoutSpec.h"

namespace zv {

// The identity of the frame a render draws or captures, for the readiness registry.
CaptureFrame renderedFrame(const OFX::RenderArguments& args, const HaldLayoutSpec& layout);

} // namespace zv
