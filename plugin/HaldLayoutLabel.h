#pragma once

#include "plugin/HaldLayoutSpec.h"

#include <string>

namespace zv {

// How warnings name a layout: "HALD 8 (512x512)" for a square, "Auto Native 127 (1909x1074)" for
// any other layout type.
std::string formatHaldLayoutLabel(const HaldLayoutSpec& spec);

} // namespace zv
