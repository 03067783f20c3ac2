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
    if (outputDirectory.isEmpty()) {
        return QStringLiteral("Choose a LUT folder");
    }
    const QString name = normalizedFilename();
    if (name.isEmpty()) {
        return QStringLiteral("Enter a filename");
    }
    if (name.contains(u'/') || name.contains(u':')) {
        return QStringLiteral("Filename cannot contain path separators");
    }
    if (exportDrx && drxOutputDirectory.isEmpty()) {
        return QStringLiteral("Choose a DRX folder in Settings, or turn off DRX export");
    }
    return std::nullopt;
}

CaptureExportOverride CustomExportForm::exportOverride() const {
    return {outputDirectory,  normalizedFilename(), lutQuality,
            decimalPrecision, clampOutput01,        exportDrx};
}

QString customExportFolderDisplay(const QString& folder, const QString& home) {
    if (folder.isEmpty()) {
        return QStringLiteral("No LUT folder selected");
    }
    if (!home.isEmpty() && home != QStringLiteral("/")) {
        if (folder == home) {
            return QStringLiteral("~");
        }
        if (folder.startsWith(home + u'/')) {
            return u'~' + folder.mid(home.size());
        }
    }
    return folder;
}

QString lutQualityLabel(LutQualityOption option) {
    switch (option) {
    case LutQualityOption::useResolve:
        return QStringLiteral("Use Resolve Setting");
    case LutQualityOption::fast17:
        return QStringLiteral("17x17x17 (Fast)");
    case LutQualityOption::standard33:
        return QStringLiteral("33x33x33");
    case LutQualityOption::high64:
        return QStringLiteral("64x64x64");
    case LutQualityOption::high65:
        return QStringLiteral("65x65x65");
    case LutQualityOption::high100:
        return QStringLiteral("100x100x100");
    }
    return {};
}

} // namespace zv
