#include "app/resolve/VersionProbe.h"

#include <QStringDecoder>
#include <QStringList>

namespace zv {

QString versionProbeProgram() {
    return QStringLiteral(
        "import sys, platform; "
        "print(f'{sys.version_info.major}.{sys.version_info.minor}.{sys.version_info.micro}"
        "|{platform.machine()}')");
}

std::optional<PythonInfo> parseVersionProbe(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = QString(decoder(output)).trimmed();
    if (decoder.hasError() || !text.contains(QLatin1Char('.')))
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('|'));
    PythonInfo info{parts.at(0), std::nullopt};
    if (parts.size() >= 2)
        info.arch = parts.at(1);
    return info;
}

} // namespace zv
