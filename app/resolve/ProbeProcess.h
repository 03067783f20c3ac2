#pragma once

#include "app/resolve/ProgramAnswers.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

class QObject;

namespace zv {

struct ProbeOutcome {
    enum class End { finished, crashed, failedToStart, timedOut };
    End end = End::failedToStart;
    int exitCode = 0;
    QByteArray standardOutput; // empty unless the probe finished or crashed
    QByteArray standardError;  // only collected when asked for
    // What the program answered on its channel: the only place its result is read from. Its
    // standard output and error are text (a library's, the interpreter's), never an answer.
    ProgramAnswers answers = ProgramAnswers();
};

struct ProbeRequest {
    QString interpreter;
    QString program; // Python, run as startPythonProgram runs it
    std::chrono::milliseconds limit;
    bool collectStandardError = false; // else it goes to the null device
};

// Runs one short child process without blocking the calling thread: starts it with its answer
// channel (AnswerChannel.h) and returns at once; `done` is called exactly once from the owner's
// event loop when the child has ended, could not start, or passed the limit (then it is asked to
// terminate, and killed if it lingers). Without a channel (the system gave no pipe) nothing
// starts: the probe could not answer, so it counts as one that could not start. The child belongs
// to `owner`: when the owner goes away the child is ended and `done` never runs.
void runProbe(QObject* owner, const ProbeRequest& request,
              std::function<void(const ProbeOutcome&)> done);

} // namespace zv
