#include "app/windows/settings/PresetsFile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why a list breaks the limits, as the end of a sentence; empty when it keeps them.
QString limitsProblem(const QList<NamingPreset>& presets) {
    if (presets.size() > kMaxPresets) {
        return QStringLiteral("the list holds %1 presets, more than the %2 a presets file holds")
            .arg(presets.size())
            .arg(kMaxPresets);
    }
    if (const QString member = overlongMember(presets); !member.isEmpty()) {
        return member + QStringLiteral(" is longer than %1 characters").arg(kPresetMemberMaxLength);
    }
    return {};
}

} // namespace

QString exportPresetsFile(const QList<NamingPreset>& presets, const QString& path) {
    if (const QString problem = limitsProblem(presets); !problem.isEmpty()) {
        return exportFailure(problem);
    }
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
    // Opened without waiting, so that a pipe at the path cannot hold the window, then looked at
    // through the open descriptor, so what is read is what was looked at.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return importFailure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return importFailure(QStringLiteral("it is not a regular file"));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return importFailure(file.errorString());
    }
    // Reads one byte past the limit, so a larger file is known without reading all of it.
    const QByteArray json = file.read(kPresetsFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return importFailure(file.errorString());
    }
    if (json.size() > kPresetsFileMaxBytes) {
        return importFailure(QStringLiteral("the file is larger than %1 MB")
                                 .arg(kPresetsFileMaxBytes / (1024 * 1024)));
    }
    PresetsDecodeResult decoded = decodePresets(json);
    if (!decoded.ok()) {
        return importFailure(decoded.error);
    }
    if (decoded.presets.size() > kMaxPresets) {
        return importFailure(QStringLiteral("the file holds %1 presets; a list holds at most %2")
                                 .arg(decoded.presets.size())
                                 .arg(kMaxPresets));
    }
    if (const QString problem = limitsProblem(decoded.presets); !problem.isEmpty()) {
        return importFailure(problem);
    }
    if (decoded.presets.isEmpty()) {
        return QStringLiteral("The file contains no presets.");
    }
    return decoded.presets;
}

QString importRoomProblem(qsizetype count, qsizetype room) {
    if (count <= room) {
        return {};
    }
    return importFailure(
        QStringLiteral("the file holds %1 presets, and the list has room for %2 more (it keeps at "
                       "most %3)")
            .arg(count)
            .arg(room)
            .arg(kMaxPresets));
}

} // namespace zv
