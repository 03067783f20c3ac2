#pragma once

#include "app/resolve/ProgramAnswers.h"
#include "app/resolve/ResolveError.h"

#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <optional>

namespace zv {

// What one program run came to.
struct ProgramRun {
    // What the program answered on its channel, also when it failed or was stopped at its limit:
    // what it said before it ended may be needed to undo its work.
    ProgramAnswers answers;
    // Its standard output, trimmed: the scripting library's (and interpreter's) text, only ever
    // shown as text.
    QString output;
    // Why it did not end with status 0: it could not start, was stopped at its time limit, ended
    // with another status or by a signal (runFailure). None when it did; what it answered
    // says whether it did its work.
    std::optional<ResolveError> failure;
};

// Runs one generated program in a Python interpreter (started with "-c", never written to a file)
// with a channel for its answers, and waits for it within a time limit. Works on any thread; the
// child process lives only inside run().
class ScriptRunner {
public:
    // grace: how long a program that was sent SIGTERM at its time limit may take for its clean-up
    // before it is killed.
    ScriptRunner(QProcessEnvironment environment, std::chrono::milliseconds grace);

    ProgramRun run(const QString& interpreter, const QString& program,
                   std::chrono::milliseconds timeout) const;

private:
    QProcessEnvironment m_environment;
    std::chrono::milliseconds m_grace;
};

// The failure for a program that ended with a non-zero status, or that a signal ended
// (crashSignal): its own "ERROR:" or "VERSION:" outcome when it answered one; else that it crashed
// and with which signal, the text on its standard output (the scripting library's) and the
// exception it answered that ended it (without one, what its standard error says went wrong:
// withoutTraceback), joined, each quoted as quotedProgramText quotes it; a load failure of the
// scripting library when the program answered that the library did not load.
ResolveError runFailure(const ProgramAnswers& answers, const QString& standardOutput,
                        const QString& standardError, int exitCode,
                        std::optional<int> crashSignal = std::nullopt);

// Why the interpreter cannot run a tiny program with status 0 within limit, in one line (the line
// of its standard error that says what went wrong, such as a fatal error at start-up or a
// traceback's exception, else how it ended); empty when it can.
QString interpreterProblem(const QString& interpreter, std::chrono::milliseconds limit);

inline bool interpreterWorks(const QString& interpreter, std::chrono::milliseconds limit) {
    return interpreterProblem(interpreter, limit).isEmpty();
}

} // namespace zv
