#include "app/capture/GeneratedFilename.h"

#include "app/capture/CaptureSettings.h"
#include "app/capture/FilledTemplate.h"
#include "common/LutOutputPath.h"

namespace zv {
namespace {

CaptureError unsafeFrom(NamingSource source) {
    switch (source) {
    case NamingSource::show:
        return CaptureError::unsafeFilenameFromShow;
    case NamingSource::idt:
        return CaptureError::unsafeFilenameFromIdt;
    case NamingSource::odt:
        return CaptureError::unsafeFilenameFromOdt;
    case NamingSource::note:
        return CaptureError::unsafeFilenameFromNote;
    case NamingSource::templateText:
    case NamingSource::version:
    case NamingSource::date:
    case NamingSource::time:
    case NamingSource::index:
        break;
    }
    return CaptureError::unsafeFilenameFromTemplate;
}

// What brought the fault into the name, as the fill recorded it: the source of the first path
// separator; for a name that is "." or ".." as a whole, the one source of all of it, or the
// template that joined several.
CaptureError sourceOfUnsafeName(const FilledTemplate& filled) {
    const QString& name = filled.text();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (holdsPathSeparator(QString(name[i]).toStdString()))
            return unsafeFrom(filled.sourceAt(i));
    }
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (filled.sourceAt(i) != filled.sourceAt(0))
            return CaptureError::unsafeFilenameFromTemplate;
    }
    return name.isEmpty() ? CaptureError::unsafeFilenameFromTemplate
                          : unsafeFrom(filled.sourceAt(0));
}

} // namespace

std::variant<QString, CaptureError> checkedGeneratedFilename(const CaptureSettings& settings) {
    const FilledTemplate filled = settings.filledFilename();
    const QString name = QString::fromStdString(normalizeLutName(filled.text().toStdString()));
    if (normalizeLutOutputPath(name.toStdString()).empty())
        return CaptureError::emptyFilename;
    if (!isPlainFileName(name.toStdString()))
        return sourceOfUnsafeName(filled);
    return name;
}

} // namespace zv
