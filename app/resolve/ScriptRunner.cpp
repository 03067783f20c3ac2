#include "app/resolve/ScriptRunner.h"

#include "app/resolve/PythonFailureText.h"
#include "app/resolve/PythonProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace zv {

namespace {

int milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, duration.count()));
}

// A line of the programs' own protocol: an outcome ("OK", "OK:…", "WARN:…"), a diagnostic
// ("DEBUG:…"), the auto-disable capture's "RESTORE:…", "BACK", "RESTORED" and "RESTORED:…", or a
// blank line (each outcome line is written on a line of its own). None of them says what went
// wrong.
bool isProtocolLine(const QString& line) {
    static const QLatin1String prefixes[] = {QLatin1String("OK:"), QLatin1String("WARN:"),
                                             QLatin1String("DEBUG:"), QLatin1String("RESTORE:"),
                                             QLatin1String("RESTORED:")};
    if (line.trimmed().isEmpty() || line == QLatin1String("OK") || line == QLatin1String("BACK") ||
        line == QLatin1String("RESTORED"))
        return true;
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](QLatin1String prefix) { return line.startsWith(prefix); });
}

// The output without the protocol's lines; what else it holds (a library's own text) stays.
QString withoutProtocolLines(const QString& output) {
    QStringList lines = output.split(QLatin1Char('\n'));
    lines.removeIf(isProtocolLine);
    return lines.join(QLatin1Char('\n')).trimmed();
}

// A program's output as text: UTF-8, a byte that is not UTF-8 read as a replacement character, so
// that a stray byte (a library's greeting in another encoding) never hides the lines around it.
QString decodedOutput(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

ScriptRunner::ScriptRunner(QProcessEnvironment environment, std::chrono::milliseconds grace)
    : m_environment(std::move(environment)), m_grace(grace) {}

ResolveResult<QString> ScriptRunner::run(const QString& interpreter, const QString& program,
                                         std::chrono::milliseconds timeout,
                                         QString* printed) const {
    QProcess process;
    startPythonProgram(process, interpreter, program, m_environment);
    if (!process.waitForStarted(-1))
        return ResolveError::launchFailed(process.errorString());

    if (!process.waitForFinished(milliseconds(timeout))) {
        // Unlike a plain kill, SIGTERM lets a program restore what it changed in Resolve; only one
        // that does not end within the grace period is killed.
        process.terminate();
        if (!process.waitForFinished(milliseconds(m_grace))) {
            process.kill();
            process.waitForFinished(-1);
        }
        if (printed)
            *printed = decodedOutput(process.readAllStandardOutput());
        return ResolveError::timeout();
    }

    const QString output = decodedOutput(process.readAllStandardOutput()).trimmed();
    const QString errorOutput = decodedOutput(process.readAllStandardError()).trimmed();
    if (printed)
        *printed = output;
    if (process.exitStatus() == QProcess::CrashExit)
        // Qt gives the signal that ended the child as its exit code.
        return failureFromOutput(output, errorOutput, process.exitCode(), process.exitCode());
    if (process.exitCode() == 0)
        return output;
    return failureFromOutput(output, errorOutput, process.exitCode());
}

ResolveError failureFromOutput(const QString& output, const QString& errorOutput, int exitCode,
                               std::optional<int> crashSignal) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(QLatin1String("ERROR:")))
            return ResolveError::scriptError(line->mid(6));
        if (line->startsWith(QLatin1String("VERSION:")))
            return ResolveError::unsupportedVersion(line->mid(8));
    }

    const QString told = withoutProtocolLines(output);
    const QString failure = withoutTraceback(errorOutput);
    QStringList parts;
    if (crashSignal)
        parts.append(QStringLiteral("Script ") + crashDescription(*crashSignal));
    for (const QString& part : {told, failure}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    const QString text = parts.join(QLatin1Char('\n'));
    // Told by the whole output: the library's name may stand in a frame of the traceback only.
    const QString whole = output + QLatin1Char('\n') + errorOutput;
    if (whole.contains(QLatin1String("ImportError")) &&
        whole.contains(QLatin1String("fusionscript")))
        return ResolveError::fusionscriptLoadFailed(text);
    if (text.isEmpty())
        return ResolveError::scriptError(QStringLiteral("Script failed with exit code ") +
                                         QString::number(exitCode));
    return ResolveError::scriptError(text);
}

QString interpreterProblem(const QString& interpreter, std::chrono::milliseconds limit) {
    if (!QFileInfo(interpreter).isExecutable())
        return QStringLiteral("not an executable file");
    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    startPythonProgram(probe, interpreter,
                       QStringLiteral("import sys; print(sys.version_info.major)"));
    if (!probe.waitForStarted(-1))
        return probe.errorString();
    if (!probe.waitForFinished(milliseconds(limit))) {
        probe.kill();
        probe.waitForFinished(-1);
        return QStringLiteral("did not answer within %1 s")
            .arg(std::chrono::duration<double>(limit).count());
    }
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return {};
    const QString said = failureLine(QString::fromLocal8Bit(probe.readAllStandardError()));
    if (!said.isEmpty())
        return said;
    if (probe.exitStatus() == QProcess::CrashExit)
        return crashDescription(probe.exitCode());
    return QStringLiteral("ended with exit status %1").arg(probe.exitCode());
}

} // namespace zv
