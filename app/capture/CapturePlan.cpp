#include "app/capture/CapturePlan.h"

#include "app/capture/CaptureSettings.h"
#include "app/capture/GeneratedFilename.h"
#include "common/CaptureFiles.h"
#include "common/FileNameLength.h"
#include "common/LutOutputPath.h"

#include <QDir>
#include <QUrl>

namespace zv {
namespace {

std::optional<qint64> sizeSent(LutQualityOption quality) {
    if (quality == LutQualityOption::useResolve)
        return std::nullopt;
    return rawValue(quality);
}

// The name the LUT's file is written under; the user is shown this one, and the DRX still gets it.
QString lutName(const QString& name) {
    return QString::fromStdString(normalizeLutName(name.toStdString()));
}

QString lutOutputPath(const QString& path) {
    return QString::fromStdString(normalizeLutOutputPath(path.toStdString()));
}

// Nothing is left of it once the plug-in's rule has trimmed it.
bool isBlank(const QString& text) {
    return lutOutputPath(text).isEmpty();
}

// The file the plug-in writes for this folder and name, by the plug-in's own rule, so that the
// request and the later look for the file name the same path. A relative folder is taken from our
// working folder, as a file URL made from it would be: the colour application's is another.
QString cubePath(const QString& folder, const QString& name) {
    const QString path = lutOutputPath(folder + u'/' + name + QStringLiteral(".cube"));
    if (QDir::isAbsolutePath(path))
        return path;
    return lutOutputPath(
        QString::fromStdString(joinPath(QDir::currentPath().toStdString(), path.toStdString())));
}

// The still's program names its file after the LUT.
constexpr QLatin1StringView kDrxEnding(".drx");

bool fitsFolder(const QString& folder, const QString& fileName) {
    return fileNameFits(folder.toStdString(), fileName.toStdString());
}

// The files named after name fit their folders: the .cube file, where cubePath puts it, and the
// DRX still, where one is to be exported (drxFolder).
bool namedFilesFit(const QString& lutFolder, const QString& name,
                   const std::optional<QString>& drxFolder) {
    const QString path = cubePath(lutFolder, name);
    const qsizetype slash = path.lastIndexOf(u'/');
    return fitsFolder(slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)) &&
           (!drxFolder || fitsFolder(*drxFolder, name + kDrxEnding));
}

// The DRX folder, when the capture is to export a still there.
std::optional<QString> drxFolderUsed(const CaptureSettings& settings, bool exportDrx) {
    const QString folder = settings.drxOutputDirectory();
    if (!exportDrx || folder.isEmpty() || folderRefusal(CaptureFolder::drx, folder))
        return std::nullopt;
    return folder;
}

} // namespace

std::optional<CaptureError> folderRefusal(CaptureFolder folder, const QString& path) {
    switch (folder) {
    case CaptureFolder::lut:
        if (!fitsOnRequestLine(path.toStdString()))
            return CaptureError::outputDirectoryCannotBeSent;
        break;
    case CaptureFolder::drx:
        if (path.contains(QChar(u'\0')))
            return CaptureError::drxDirectoryCannotBeUsed;
        break;
    }
    return std::nullopt;
}

QString normalizedCustomFilename(const QString& name) {
    QString text = name.trimmed();
    if (text.toLower().endsWith(QStringLiteral(".cube")))
        text.chop(5);
    return text.trimmed();
}

bool isValidCustomFilename(const QString& name) {
    return isPlainFileName(name.toStdString()) && !name.contains(u':');
}

std::variant<CapturePlan, CaptureError>
planCapture(const CaptureSettings& settings,
            const std::optional<CaptureExportOverride>& exportOverride) {
    CapturePlan plan;
    if (exportOverride) {
        if (isBlank(exportOverride->outputDirectory))
            return CaptureError::noOutputDirectory;
        if (const auto refused = folderRefusal(CaptureFolder::lut, exportOverride->outputDirectory))
            return *refused;
        plan.filename = lutName(normalizedCustomFilename(exportOverride->filename));
        if (!isValidCustomFilename(plan.filename))
            return CaptureError::invalidFilename;
        if (exportOverride->exportDrx && settings.drxOutputDirectory().isEmpty())
            return CaptureError::noDrxOutputDirectory;
        if (!namedFilesFit(exportOverride->outputDirectory, plan.filename,
                           drxFolderUsed(settings, exportOverride->exportDrx)))
            return CaptureError::customFilenameTooLong;
        plan.outputPath = cubePath(exportOverride->outputDirectory, plan.filename);
        plan.askBeforeOverwrite = true;
        plan.exportDrx = exportOverride->exportDrx;
        plan.incrementIndex = false;
        plan.content.lutQuality = sizeSent(exportOverride->lutQuality);
        plan.content.decimalPrecision = exportOverride->decimalPrecision;
        plan.content.clampOutput01 = exportOverride->clampOutput01;
    } else {
        const std::optional<QUrl> folder = settings.outputDirectoryURL();
        if (!folder || isBlank(settings.outputDirectory()))
            return CaptureError::noOutputDirectory;
        if (const auto refused = folderRefusal(CaptureFolder::lut, settings.outputDirectory()))
            return *refused;
        const std::optional<QString> drxFolder = drxFolderUsed(settings, settings.exportDrx());
        const std::variant<QString, CaptureError> name =
            checkedGeneratedFilename(settings, [&](const QString& filename) {
                return namedFilesFit(settings.outputDirectory(), filename, drxFolder);
            });
        if (const CaptureError* error = std::get_if<CaptureError>(&name))
            return *error;
        plan.filename = std::get<QString>(name);
        plan.outputPath = cubePath(settings.outputDirectory(), plan.filename);
        plan.askBeforeOverwrite = settings.warnBeforeOverwrite();
        plan.content.lutQuality = sizeSent(settings.lutQuality());
        if (settings.useCustomPrecision())
            plan.content.decimalPrecision = settings.decimalPrecision();
        plan.content.clampOutput01 = settings.clampOutput01();
    }
    plan.content.outputPath = plan.outputPath;
    if (!settings.lutTitle().isEmpty())
        plan.content.lutTitle = settings.lutTitle();
    if (!settings.lutDescription().isEmpty())
        plan.content.lutDescription = settings.generateDescription();
    return plan;
}

} // namespace zv
