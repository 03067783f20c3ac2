/*
 * Turns an interpreter's standard error and exit signals into short text for the user.
 * withoutTraceback keeps a traceback's last unindented line, failureLine takes the first non-blank
 * line of that result, and quotedProgramText keeps the end of long output.
 */
#include "app/resolve/PythonFailureText.h"

#include "app/platform/ShortenedText.h"
#include "app/resolve/ResolveError.h"

#include <QStringList>
#include <csignal>
#include <utility>

namespace zv {

namespace {

// The signals that end a process by default, by the names every system gives them; the numbers
// differ between systems, so they come from <csignal>.
const std::pair<int, const char*> kSignalNames[] = {
    {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
    {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
    {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"},
    {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"},
};

} // namespace

QString withoutTraceback(const QString& errorOutput) {
    if (!errorOutput.contains(QLatin1String("Traceback (most recent call last):")))
        return errorOutput;
    const QStringList lines = errorOutput.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        // Frames and source lines are indented, so for "Traceback…\n  File …\n
        // x()\nRuntimeError: boom\n" the trailing empty line is skipped and "RuntimeError: boom"
        // is returned.
        if (!line->trimmed().isEmpty() && !line->front().isSpace())
            return line->trimmed();
    }
    // Every line blank or indented: the whole text is kept.
    return errorOutput;
}

QString failureLine(const QString& errorOutput) {
    const QString told = withoutTraceback(errorOutput.trimmed());
    for (const QString& line : told.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

QString quotedProgramText(const QString& text) {
    return shortenedAtStart(text, kLongestQuotedOutput);
}

QString crashDescription(int signal) {
    QString text = QStringLiteral("crashed with signal ") + QString::number(signal);
    for (const auto& [number, name] : kSignalNames) {
        if (number == signal)
            return text + QStringLiteral(" (") + QLatin1String(name) + QLatin1Char(')');
    }
    // A number not in the table gets no name, for example "crashed with signal 99".
    return text;
}

} // namespace zv
