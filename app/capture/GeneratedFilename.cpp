#include "app/capture/GeneratedFilename.h"

#include "app/capture/CaptureSettings.h"
#include "app/capture/FilledTemplate.h"
#include "common/LutOutputPath.h"

#include <map>
#include <optional>

namespace zv {
namespace {

// The refusals of one kind, one for each naming field and one for the template (its own text and
// the tokens it fills).
struct Refusals {
    CaptureError templateText, show, idt, odt, note;
};

constexpr Refusals kUnsafe{CaptureError::unsafeFilenameFromTemplate,
                           CaptureError::unsafeFilenameFromShow,
                           CaptureError::unsafeFilenameFromIdt, CaptureError::unsafeFilenameFromOdt,
                           CaptureError::unsafeFilenameFromNote};
constexpr Refusals kTooLong{
    CaptureError::filenameTooLongFromTemplate, CaptureError::filenameTooLongFromShow,
    CaptureError::filenameTooLongFromIdt, CaptureError::filenameTooLongFromOdt,
    CaptureError::filenameTooLongFromNote};

CaptureError refusalFrom(NamingSource source, const Refusals& refusals) {
    switch (source) {
    case NamingSource::show:
        return refusals.show;
    case NamingSource::idt:
        return refusals.idt;
    case NamingSource::odt:
        return refusals.odt;
    case NamingSource::note:
        return refusals.note;
    case NamingSource::templateText:
    case NamingSource::version:
    case NamingSource::date:
    case NamingSource::time:
    case NamingSource::index:
        break;
    }
    return refusals.templateText;
}

// What brought the fault into the name, as the fill recorded it: the source of the first path
// separator; for a name that is "." or ".." as a whole, the one source of all of it, or the
// template that joined several.
CaptureError sourceOfUnsafeName(const FilledTemplate& filled) {
    const QString& name = filled.text();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (holdsPathSeparator(QString(name[i]).toStdString()))
            return refusalFrom(filled.sourceAt(i), kUnsafe);
    }
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (filled.sourceAt(i) != filled.sourceAt(0))
            return CaptureError::unsafeFilenameFromTemplate;
    }
    return name.isEmpty() ? CaptureError::unsafeFilenameFromTemplate
                          : refusalFrom(filled.sourceAt(0), kUnsafe);
}

// The bytes a UTF-16 unit takes in UTF-8: each half of a surrogate pair two of the four.
int utf8Bytes(QChar unit) {
    if (unit.isSurrogate())
        return 2;
    return unit.unicode() < 0x80 ? 1 : unit.unicode() < 0x800 ? 2 : 3;
}

// What to shorten in a name too long for its folder: the naming field, or the template (its own
// text and the tokens it fills), that brings most of its bytes; of equals, the first to get there.
CaptureError sourceOfLongName(const FilledTemplate& filled) {
    const QString& name = filled.text();
    std::map<CaptureError, int> bytes;
    std::optional<CaptureError> most;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const CaptureError source = refusalFrom(filled.sourceAt(i), kTooLong);
        const int brought = bytes[source] += utf8Bytes(name[i]);
        if (!most || brought > bytes[*most])
            most = source;
    }
    return most.value_or(CaptureError::filenameTooLongFromTemplate);
}

} // namespace

std::variant<QString, CaptureError>
checkedGeneratedFilename(const CaptureSettings& settings,
                         const std::function<bool(const QString&)>& fits) {
    const FilledTemplate filled = settings.filledFilename();
    const QString name = QString::fromStdString(normalizeLutName(filled.text().toStdString()));
    if (normalizeLutOutputPath(name.toStdString()).empty())
        return CaptureError::emptyFilename;
    if (!isPlainFileName(name.toStdString()))
        return sourceOfUnsafeName(filled);
    if (fits && !fits(name))
        return sourceOfLongName(filled);
    return name;
}

} // namespace zv
