#include "app/resolve/PreflightWarning.h"

#include <QStringList>

namespace zv {

QList<PreflightWarning> parsePreflightOutput(const QString& output) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(QLatin1String("OK:CLEAN")))
            return {};
        if (!line->startsWith(QLatin1String("WARN:")))
            continue;
        QList<PreflightWarning> warnings;
        const QStringList entries = line->mid(5).split(QStringLiteral(";;"));
        for (const QString& entry : entries) {
            const QStringList fields = entry.split(QLatin1Char('|'));
            if (fields.size() < 4)
                continue;
            warnings.append({fields[0], fields[1], fields[2], fields[3]});
        }
        return warnings;
    }
    return {};
}

} // namespace zv
