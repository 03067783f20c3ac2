#pragma once

#include "app/capture/OptionLabels.h"

#include <QString>

// The settings window's stepper range and version label; the pickers list kAllNodeGraphTypes
// and kAllLutQualityOptions with the labels of OptionLabels.h.
namespace zv {

// The decimal precision any stepper offers.
inline constexpr int kMinDecimalPrecision = 1;
inline constexpr int kMaxDecimalPrecision = 16;

// A version or build as shown: the text, or "Unknown" when there is none.
inline QString shownVersion(const QString& value) {
    return value.isEmpty() ? QStringLiteral("Unknown") : value;
}

} // namespace zv
