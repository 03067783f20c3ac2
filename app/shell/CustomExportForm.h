#pragma once

#include "app/capture/CaptureExportOverride.h"
#include "app/capture/LutQualityOption.h"

#include <QString>
#include <optional>

// What the custom-export window holds and shows, apart from its widgets: the choices of one
// custom export, where they start, and what they allow. Editing them changes no setting.
namespace zv {

class CaptureSettings;

struct CustomExportForm {
    QString outputDirectory;
    QString filename;
    LutQualityOption lutQuality = LutQualityOption::useResolve;
    qint64 decimalPrecision = 10;
    bool clampOutput01 = true;
    bool exportDrx = false;

    // The remembered custom-export choices, and a fresh file name from the naming preset.
    static CustomExportForm initial(const CaptureSettings& settings);

    // The file name trimmed, with one ".cube" ending (any case) dropped, and trimmed again.
    QString normalizedFilename() const;
    // The message of the first rule that fails, in order; none when the form may export.
    std::optional<QString> validationMessage(const QString& drxOutputDirectory) const;
    CaptureExportOverride exportOverride() const;

    bool operator==(const CustomExportForm&) const = default;
};

} // namespace zv
