#include "app/resolve/PythonFailureText.h"

#include <QStringList>

namespace zv {

QString withoutTraceback(const QString& errorOutput) {
    if (!errorOutput.contains(QLatin1String("Traceback (most recent call last):")))
        return errorOutput;
    const QStringList lines = errorOutput.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->trimmed().isEmpty() && !line->front().isSpace())
            return line->trimmed();
    }
    return errorOutput;
}

} // namespace zv
