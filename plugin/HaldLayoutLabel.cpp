#include "plugin/HaldLayoutLabel.h"

namespace zv {

std::string formatHaldLayoutLabel(const HaldLayoutSpec& spec) {
    // Only kSquare layouts show level; any other type shows cubeSize, and its width and height are
    // then columns and rows.
    std::string label = spec.layoutType == HaldLayoutSpec::kSquare
                            ? "HALD " + std::to_string(spec.level)
                            : "Auto Native " + std::to_string(spec.cubeSize);
    label += " (" + std::to_string(spec.width) + "x" + std::to_string(spec.height) + ")";
    return label;
}

} // namespace zv
