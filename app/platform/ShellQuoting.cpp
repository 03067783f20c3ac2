/*
 * Quotes values for a POSIX shell and for AppleScript, and wraps a shell line in an AppleScript
 * administrator prompt.
 */
#include "app/platform/ShellQuoting.h"

namespace zv {

QString shellWord(const QString& value) {
    QString word = value;
    word.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + word + QLatin1Char('\'');
}

QString appleScriptString(const QString& value) {
    QString text = value;
    // Backslashes go first, so the backslashes added before double quotes are not doubled again.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString appleScriptAdminSource(const QString& shellLine) {
    return QStringLiteral("do shell script ") + appleScriptString(shellLine) +
           QStringLiteral(" with administrator privileges");
}

} // namespace zv
