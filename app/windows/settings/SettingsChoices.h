#pragma once

#include "app/capture/LutQualityOption.h"
#include "app/capture/NodeGraphType.h"

#include <QString>
#include <array>

// What the settings pickers list, in their order, and the stepper's label.
namespace zv {

struct NodeGraphChoice {
    NodeGraphType type;
    const char* label;
};

inline constexpr std::array<NodeGraphChoice, 4> kNodeGraphChoices{{
    {NodeGraphType::clip, "Clip"},
    {NodeGraphType::timeline, "Timeline"},
    {NodeGraphType::groupPreClip, "Group Pre-Clip"},
    {NodeGraphType::groupPostClip, "Group Post-Clip"},
}};

struct LutQualityChoice {
    LutQualityOption option;
    const char* label;
};

inline constexpr std::array<LutQualityChoice, 6> kLutQualityChoices{{
    {LutQualityOption::useResolve, "Use Resolve Setting"},
    {LutQualityOption::fast17, "17x17x17 (Fast)"},
    {LutQualityOption::standard33, "33x33x33"},
    {LutQualityOption::high64, "64x64x64"},
    {LutQualityOption::high65, "65x65x65"},
    {LutQualityOption::high100, "100x100x100"},
}};

// The decimal precision any stepper offers.
inline constexpr int kMinDecimalPrecision = 1;
inline constexpr int kMaxDecimalPrecision = 16;

// A version or build as shown: the text, or "Unknown" when there is none.
inline QString shownVersion(const QString& value) {
    return value.isEmpty() ? QStringLiteral("Unknown") : value;
}

} // namespace zv
