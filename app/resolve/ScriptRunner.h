#pragma once

#include "app/resolve/ResolveResult.h"

#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <optional>

namespace zv {

// Runs one generated program in a Python interpreter (started with "-c", never written to a file),
// waits for it within a time limit and turns what it printed into a result: the trimmed standard
// output, or a ResolveError. Works on any thread; the child process lives only inside run().
class ScriptRunner {
public:
    // grace: how long a program that was sent SIGTERM at its time limit may take for its clean-up
    // before it is killed.
    ScriptRunner(QProcessEnvironment environment, std::chrono::milliseconds grace);

    // printed, when given, receives the whole standard output, also of a program that failed or
    // was stopped at its limit: what it said before it ended may be needed to undo its work.
    ResolveResult<QString> run(const QString& interpreter, const QString& program,
                               std::chrono::milliseconds timeout, QString* printed = nullptr) const;

private:
    QProcessEnvironment m_environment;
    std::chrono::milliseconds m_grace;
};

// The failure for a program that ended with a non-zero status, or that a signal ended
// (crashSignal): its last "ERROR:" or "VERSION:" line when it printed one, else that it crashed and
// with which signal, its standard output without the protocol's own lines ("OK", "OK:…", "WARN:…",
// "DEBUG:…", "RESTORE:…", "BACK", "RESTORED", blank ones) and what its standard error says went
// wrong (withoutTraceback: the exception that ended it, whole), joined; a load failure of the
// scripting library when the output names both ImportError and fusionscript.
ResolveError failureFromOutput(const QString& output, const QString& errorOutput, int exitCode,
                               std::optional<int> crashSignal = std::nullopt);

// Why the interpreter cannot run a tiny program with status 0 within limit, in one line (the line
// of its standard error that says what went wrong, such as a fatal error at start-up or a
// traceback's exception, else how it ended); empty when it can.
QString interpreterProblem(const QString& interpreter, std::chrono::milliseconds limit);

inline bool interpreterWorks(const QString& interpreter, std::chrono::milliseconds limit) {
    return interpreterProblem(interpreter, limit).isEmpty();
}

} // namespace zv
