/*
 * Runs an administrator command through the platform's helper (pkexec, or osascript on macOS) and
 * turns the helper's exit code and standard error into an AdminResult. The invocation builders and
 * result readers are plain functions. run only picks the pair for this platform, starts the helper
 * with nothing on its input and its output discarded, and waits for it with no limit. It then
 * hands the exit code and error text to the reader. A crash is reported as failed before any
 * reader is asked.
 */
#include "app/platform/SystemAdminRunner.h"

#include "app/platform/ShellQuoting.h"

#include <QProcess>

namespace zv {

namespace {

// pkexec's own exit statuses: the user dismissed the prompt, or authorisation failed.
constexpr int pkexecDismissed = 126;
// osascript reports a cancelled administrator prompt as AppleScript error -128.
const QString appleScriptUserCanceled = QStringLiteral("(-128)");

// Used only when pkexec wrote nothing on standard error, so a failure never carries an empty
// message.
QString exitStatusText(int exitCode) {
    return QStringLiteral("The administrator command ended with exit status %1").arg(exitCode);
}

} // namespace

// The command's argument list goes to pkexec as it is, one argument each, with no shell line
// built.
ProgramInvocation pkexecInvocation(const AdminCommand& command) {
    return {QStringLiteral("pkexec"), command.arguments};
}

ProgramInvocation osascriptInvocation(const AdminCommand& command) {
    // The shell line, turned into AppleScript source by appleScriptAdminSource, is the single
    // script given after -e.
    return {QStringLiteral("/usr/bin/osascript"),
            {QStringLiteral("-e"), appleScriptAdminSource(command.shellLine)}};
}

AdminResult pkexecResult(int exitCode, const QString& standardError) {
    const QString message = standardError.trimmed();
    if (exitCode == 0)
        return {AdminResult::Outcome::succeeded, {}};
    // For example, exit status 126 with empty standard error gives cancelled with "Request
    // dismissed", and status 1 with empty text gives failed with "... exit status 1".
    if (exitCode == pkexecDismissed)
        return {AdminResult::Outcome::cancelled,
                message.isEmpty() ? QStringLiteral("Request dismissed") : message};
    return {AdminResult::Outcome::failed, message.isEmpty() ? exitStatusText(exitCode) : message};
}

AdminResult osascriptResult(int exitCode, const QString& standardError) {
    const QString message = standardError.trimmed();
    if (exitCode == 0)
        return {AdminResult::Outcome::succeeded, {}};
    // Cancellation is recognised by the text "(-128)" in the error, not by the exit code. Any
    // other non-zero status is failed with the trimmed error text, which may be empty.
    if (message.contains(appleScriptUserCanceled))
        return {AdminResult::Outcome::cancelled, message};
    return {AdminResult::Outcome::failed, message};
}

AdminResult SystemAdminRunner::run(const AdminCommand& command) {
#ifdef Q_OS_MACOS
    const ProgramInvocation invocation = osascriptInvocation(command);
#else
    const ProgramInvocation invocation = pkexecInvocation(command);
#endif
    QProcess process;
    // The helper reads end of file instead of the program's own standard input, and only standard
    // error is kept for reading.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(invocation.program, invocation.arguments);
    // -1 waits with no time limit. A helper that cannot be started gives unavailable, with Qt's
    // error string naming why.
    if (!process.waitForStarted(-1))
        return {AdminResult::Outcome::unavailable,
                QStringLiteral("%1 could not be started: %2")
                    .arg(invocation.program, process.errorString())};
    // The user may take as long as they like over the password prompt.
    process.waitForFinished(-1);
    const QString standardError = QString::fromUtf8(process.readAllStandardError());
    // A crash is failed, with the trimmed error text, or Qt's error string when the helper wrote
    // nothing.
    if (process.exitStatus() == QProcess::CrashExit)
        return {AdminResult::Outcome::failed, standardError.trimmed().isEmpty()
                                                  ? process.errorString()
                                                  : standardError.trimmed()};
#ifdef Q_OS_MACOS
    return osascriptResult(process.exitCode(), standardError);
#else
    return pkexecResult(process.exitCode(), standardError);
#endif
}

} // namespace zv
