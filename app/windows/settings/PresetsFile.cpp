#include "app/windows/settings/PresetsFile.h"

#include <QFile>
#include <QSaveFile>

namespace zv {

namespace {

QString exportFailure(const QString& reason) {
    return QStringLiteral("Failed to export presets: ") + reason;
}

QString importFailure(const QString& reason) {
    return QStringLiteral("Failed to import presets: ") + reason;
}

// The first member of a preset longer than the limit, as "<field> of preset <n>"; empty if none.
QString overlongMember(const QList<NamingPreset>& presets) {
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const NamingPreset& p = presets[i];
        const std::pair<const char*, const QString*> members[] = {
            {"name", &p.name}, {"template", &p.templateText},
            {"show", &p.show}, {"idt", &p.idt},
            {"odt", &p.odt},   {"note", &p.note}};
        for (const auto& [key, value] : members) {
            if (value->size() > kPresetMemberMaxLength) {
                return QStringLiteral("\"%1\" of preset %2").arg(QLatin1StringView(key)).arg(i + 1);
            }
        }
    }
    return {};
}

} // namespace

QString exportPresetsFile(const QList<NamingPreset>& presets, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return exportFailure(file.errorString());
    }
    const QByteArray json = encodePresets(presets, PresetJsonLayout::indented);
    if (file.write(json) != json.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return exportFailure(reason);
    }
    if (!file.commit()) {
        return exportFailure(file.errorString());
    }
    return {};
}

std::variant<QList<NamingPreset>, QString> importPresetsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return importFailure(file.errorString());
    }
    // Reads one byte past the limit, so a larger file is known without reading all of it.
    const QByteArray json = file.read(kPresetsFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return importFailure(file.errorString());
    }
    if (json.size() > kPresetsFileMaxBytes) {
        return importFailure(QStringLiteral("the file is larger than 1 MB"));
    }
    PresetsDecodeResult decoded = decodePresets(json);
    if (!decoded.ok()) {
        return importFailure(decoded.error);
    }
    if (const QString member = overlongMember(decoded.presets); !member.isEmpty()) {
        return importFailure(
            member + QStringLiteral(" is longer than %1 characters").arg(kPresetMemberMaxLength));
    }
    if (decoded.presets.isEmpty()) {
        return QStringLiteral("The file contains no presets.");
    }
    return decoded.presets;
}

} // namespace zv
