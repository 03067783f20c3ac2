/*
 * Builds a custom export's starting choices from the remembered settings, normalizes its file
 * name, checks its rules in a fixed order and turns it into the override a capture uses.
 */
#include "app/shell/CustomExportForm.h"

#include "app/capture/CapturePlan.h"
#include "app/capture/CaptureSettings.h"

namespace zv {

CustomExportForm CustomExportForm::initial(const CaptureSettings& settings) {
    return {settings.customExportOutputDirectoryDefault(),
            settings.generateFilename(),
            settings.customExportLutQualityDefault(),
            settings.customExportDecimalPrecisionDefault(),
            settings.customExportClampOutput01Default(),
            settings.customExportDrxDefault()};
}

QString CustomExportForm::normalizedFilename() const {
    return normalizedCustomFilename(filename);
}

std::optional<QString>
CustomExportForm::validationMessage(const QString& drxOutputDirectory) const {
    // The rules run in order and the first failure is the message. A missing folder is therefore
    // reported before any file-name problem.
    if (outputDirectory.isEmpty()) {
        return QStringLiteral("Choose a LUT folder");
    }
    // The service's own rule for the folder, in its words; the folder stays chosen.
    if (const std::optional<CaptureError> refused =
            folderRefusal(CaptureFolder::lut, outputDirectory)) {
        return errorDescription(*refused);
    }
    const QString name = normalizedFilename();
    if (name.isEmpty()) {
        return QStringLiteral("Enter a filename");
    }
    // The service's own rule, so that Export is never offered for a name it refuses.
    if (!isValidCustomFilename(name)) {
        return QStringLiteral("Filename cannot contain path separators");
    }
    // The DRX folder lives in the settings, not in the form, so the caller passes it in. It
    // matters only while DRX export is on.
    if (exportDrx && drxOutputDirectory.isEmpty()) {
        return QStringLiteral("Choose a DRX folder in Settings, or turn off DRX export");
    }
    return std::nullopt;
}

CaptureExportOverride CustomExportForm::exportOverride() const {
    // Uses the normalized name, so the capture gets the name the rules checked.
    return {outputDirectory,  normalizedFilename(), lutQuality,
            decimalPrecision, clampOutput01,        exportDrx};
}

} // namespace zv
