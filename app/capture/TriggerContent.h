#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The fields of one capture request, built anew for each capture. Only the output path is
// required; every absent field leaves the plug-in with its own setting.
namespace zv {

struct TriggerContent {
    QString outputPath;                     // full path of the .cube file to write
    std::optional<qint64> lutQuality;       // edge size; sent only when above 0
    std::optional<QString> lutTitle;        // sent only when not empty
    std::optional<QString> lutDescription;  // sent only when not empty
    std::optional<qint64> decimalPrecision; // sent only when above 0
    std::optional<bool> clampOutput01;

    bool operator==(const TriggerContent&) const = default;
};

} // namespace zv
