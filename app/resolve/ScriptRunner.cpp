/*
 * Runs a generated Python program as a child process with a channel for its answers, keeps it to a
 * time limit by sending SIGTERM and then killing it, and turns how it ended into a ProgramRun.
 * When the run failed, runFailure builds the ProgramRun's failure: the program's own ERROR or
 * VERSION outcome comes first, else a joined text of the crash signal, the quoted standard output
 * and the exception. interpreterProblem probes an interpreter with a one-line program and says in
 * one line why it cannot run. In run() the channel must be open before the child starts, and it is
 * finished only after the child has ended.
 */
#include "app/resolve/ScriptRunner.h"

#include "app/resolve/AnswerChannel.h"
#include "app/resolve/PythonFailureText.h"
#include "app/resolve/PythonProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zv {

namespace {

// Qt's wait functions take an int, and a negative count would reach them as a wait with no limit.
// Clamping first makes, for example, -5 ms into 0, so the wait returns at once.
int milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, duration.count()));
}

// What a program wrote on standard output or error as text: UTF-8, a byte that is not UTF-8 read as
// a replacement character, so that a stray byte (a library's greeting in another encoding) never
// hides the lines around it.
QString decodedOutput(const QByteArray& bytes) {
    // The whole buffer is decoded in one call with a fresh decoder, so no partial sequence carries
    // over between calls.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

ScriptRunner::ScriptRunner(QProcessEnvironment environment, std::chrono::milliseconds grace)
    : m_environment(std::move(environment)), m_grace(grace) {}

ProgramRun ScriptRunner::run(const QString& interpreter, const QString& program,
                             std::chrono::milliseconds timeout) const {
    QProcess process;
    AnswerChannel channel;
    // Without the pipe the program would have nowhere to answer, so no child is started. errno is
    // read here, before any other call can change it.
    if (!channel.isOpen())
        return {ProgramAnswers(), QString(),
                ResolveError::launchFailed(QStringLiteral("No pipe for the program's answers: ") +
                                           QString::fromLocal8Bit(std::strerror(errno)))};
    // The child is given the channel, so its answers bypass standard output, which holds only the
    // library's and interpreter's text.
    startPythonProgram(process, interpreter, program, m_environment, &channel);
    // Waits with no limit for the start itself. A launch failure carries the platform's message
    // unchanged.
    if (!process.waitForStarted(-1))
        return {ProgramAnswers(), QString(), ResolveError::launchFailed(process.errorString())};
    channel.readWhileRunning();

    // On the time limit the answers are still collected, since what the program said before it was
    // stopped may be needed to undo its work. Standard error is not read on this path.
    if (!process.waitForFinished(milliseconds(timeout))) {
        // Unlike a plain kill, SIGTERM lets a program restore what it changed in Resolve; only one
        // that does not end within the grace period is killed.
        process.terminate();
        // A program that ignores SIGTERM or overruns the grace period is killed. The wait with no
        // limit after the kill reaps it before its output is read.
        if (!process.waitForFinished(milliseconds(m_grace))) {
            process.kill();
            process.waitForFinished(-1);
        }
        return {ProgramAnswers(channel.finish()),
                decodedOutput(process.readAllStandardOutput()).trimmed(), ResolveError::timeout()};
    }

    // Exit status 0 leaves failure empty; the answers alone then say whether the work was done.
    ProgramRun run{ProgramAnswers(channel.finish()),
                   decodedOutput(process.readAllStandardOutput()).trimmed(), std::nullopt};
    const QString standardError = decodedOutput(process.readAllStandardError()).trimmed();
    // On a crash the exit code is passed both as the status and as the signal, so the text names
    // the signal.
    if (process.exitStatus() == QProcess::CrashExit)
        // Qt gives the signal that ended the child as its exit code.
        run.failure = runFailure(run.answers, run.output, standardError, process.exitCode(),
                                 process.exitCode());
    else if (process.exitCode() != 0)
        run.failure = runFailure(run.answers, run.output, standardError, process.exitCode());
    return run;
}

// Example: an outcome of ERROR with "no timeline" gives scriptError("no timeline"), whatever the
// output says. With no outcome, a crash by signal 11 with output "X" gives "Script " plus
// crashDescription(11), then the quoted "X", then the quoted exception, one per line.
ResolveError runFailure(const ProgramAnswers& answers, const QString& standardOutput,
                        const QString& standardError, int exitCode,
                        std::optional<int> crashSignal) {
    if (const std::optional<ProgramOutcome>& outcome = answers.outcome()) {
        if (outcome->kind == ProgramOutcome::Kind::error)
            return ResolveError::scriptError(outcome->text);
        if (outcome->kind == ProgramOutcome::Kind::version)
            return ResolveError::unsupportedVersion(outcome->text);
    }

    // An exception the program answered wins over its standard error. Only without one is the
    // traceback stripped from standard error and used.
    const QString failure = answers.exception().value_or(withoutTraceback(standardError));
    QStringList parts;
    if (crashSignal)
        parts.append(QStringLiteral("Script ") + crashDescription(*crashSignal));
    // Empty quotes are dropped, so the joined text has no blank lines.
    for (const QString& part : {quotedProgramText(standardOutput), quotedProgramText(failure)}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    const QString text = parts.join(QLatin1Char('\n'));
    // A library load failure is chosen ahead of the empty-text case, so it is reported even with
    // no text.
    if (answers.libraryFailed())
        return ResolveError::fusionscriptLoadFailed(text);
    // Example: nothing answered or printed and exit code 2 gives "Script failed with exit code 2".
    if (text.isEmpty())
        return ResolveError::scriptError(QStringLiteral("Script failed with exit code ") +
                                         QString::number(exitCode));
    return ResolveError::scriptError(text);
}

QString interpreterProblem(const QString& interpreter, std::chrono::milliseconds limit) {
    // A path that is not executable is refused without starting any process.
    if (!QFileInfo(interpreter).isExecutable())
        return QStringLiteral("not an executable file");
    QProcess probe;
    // Standard output goes to the null device; only standard error is read for the reason.
    probe.setStandardOutputFile(QProcess::nullDevice());
    startPythonProgram(probe, interpreter,
                       QStringLiteral("import sys; print(sys.version_info.major)"));
    if (!probe.waitForStarted(-1))
        return probe.errorString();
    // Unlike run(), there is no grace period: the probe changes nothing, so it is killed at once.
    // Example: a limit of 1500 ms gives "did not answer within 1.5 s".
    if (!probe.waitForFinished(milliseconds(limit))) {
        probe.kill();
        probe.waitForFinished(-1);
        return QStringLiteral("did not answer within %1 s")
            .arg(std::chrono::duration<double>(limit).count());
    }
    // The empty string means the interpreter works, which is what interpreterWorks tests. Both a
    // normal exit and status 0 are needed.
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return {};
    // The one line of standard error that says what went wrong, quoted, comes before any account
    // of how the probe ended.
    const QString said =
        quotedProgramText(failureLine(QString::fromLocal8Bit(probe.readAllStandardError())));
    if (!said.isEmpty())
        return said;
    // Here too Qt gives the signal as the exit code of a crashed child.
    if (probe.exitStatus() == QProcess::CrashExit)
        return crashDescription(probe.exitCode());
    return QStringLiteral("ended with exit status %1").arg(probe.exitCode());
}

} // namespace zv
