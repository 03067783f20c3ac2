#include "app/capture/GeneratedFilename.h"

#include "app/capture/CaptureSettings.h"
#include "common/LutOutputPath.h"

#include <array>

namespace zv {
namespace {

struct NamingField {
    QString token;
    QString value;
    CaptureError unsafe;
};

bool holdsSeparator(const QString& text) {
    return holdsPathSeparator(text.toStdString());
}

bool isDotName(const QString& text) {
    return text == u'.' || text == QStringLiteral("..");
}

// What brought the separator or the dot name in: a field that holds a separator first, then the
// template's own text, then a field that is a dot name on its own; the template otherwise.
CaptureError sourceOfUnsafeName(const CaptureSettings& settings) {
    const QString templateText = settings.selectedTemplate();
    const std::array<NamingField, 4> fields{{
        {QStringLiteral("{show}"), settings.showName(), CaptureError::unsafeFilenameFromShow},
        {QStringLiteral("{idt}"), settings.idtName(), CaptureError::unsafeFilenameFromIdt},
        {QStringLiteral("{odt}"), settings.odtName(), CaptureError::unsafeFilenameFromOdt},
        {QStringLiteral("{note}"), settings.noteName(), CaptureError::unsafeFilenameFromNote},
    }};
    const auto used = [&](const NamingField& field) {
        return templateText.contains(field.token, Qt::CaseInsensitive);
    };
    for (const NamingField& field : fields) {
        if (used(field) && holdsSeparator(field.value))
            return field.unsafe;
    }
    if (holdsSeparator(templateText))
        return CaptureError::unsafeFilenameFromTemplate;
    for (const NamingField& field : fields) {
        if (used(field) && isDotName(field.value))
            return field.unsafe;
    }
    return CaptureError::unsafeFilenameFromTemplate;
}

} // namespace

std::variant<QString, CaptureError> checkedGeneratedFilename(const CaptureSettings& settings) {
    const QString name =
        QString::fromStdString(normalizeLutName(settings.generateFilename().toStdString()));
    if (normalizeLutOutputPath(name.toStdString()).empty())
        return CaptureError::emptyFilename;
    if (!isPlainFileName(name.toStdString()))
        return sourceOfUnsafeName(settings);
    return name;
}

} // namespace zv
