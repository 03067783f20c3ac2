#pragma once

#include "app/capture/LutQualityOption.h"

#include <QString>
#include <QtGlobal>

// One custom export's choices, made in the custom-export window and used for that capture only:
// they never change the main settings.
namespace zv {

struct CaptureExportOverride {
    QString outputDirectory; // must not be empty
    QString filename;        // without extension; normalised and checked again by the service
    LutQualityOption lutQuality = LutQualityOption::useResolve;
    qint64 decimalPrecision = 10; // always sent
    bool clampOutput01 = true;
    bool exportDrx = false;

    bool operator==(const CaptureExportOverride&) const = default;
};

} // namespace zv
