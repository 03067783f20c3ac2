#pragma once

#include <QByteArray>
#include <array>
#include <thread>

namespace zv {

// The pipe one program's answers travel on (ProgramAnswers.h reads them): the program gets its
// write end as an extra descriptor, which stays close-on-exec in our process, so no other child
// we start holds it. Standard output and error are then left to the scripting library's text.
//
// The program may answer more than a pipe holds, so the pipe is read while it runs: on a thread
// of its own (readWhileRunning, for a caller that blocks in a wait) or by the caller's event loop
// (readDescriptor, readAvailable). Once the program ended, what it wrote is in the pipe; a process
// it started that still holds a copy of the write end is never waited for, nor read past what the
// pipe held, however fast it writes.
class AnswerChannel {
public:
    AnswerChannel();
    ~AnswerChannel();
    AnswerChannel(const AnswerChannel&) = delete;
    AnswerChannel& operator=(const AnswerChannel&) = delete;

    // False when the system gave no pipe (out of descriptors): a program run without its channel
    // could change Resolve and never say so, so none may run.
    bool isOpen() const { return m_pipe[0] >= 0; }

    // The descriptor the program writes to, as the child has it; -1 when not open.
    int childDescriptor() const { return m_pipe[1]; }

    // In the child, between fork and exec (only async-signal-safe calls): keeps the write end
    // open across exec in that process alone.
    void keepOpenInChild() const;

    // In our process once the child started (or failed to): only the child holds the write end.
    void closeChildEnd();

    // For an event loop: the descriptor to watch, and the read of what is there now (at most what
    // the pipe holds, so that a writer without end never keeps the loop in one call).
    int readDescriptor() const { return m_pipe[0]; }
    void readAvailable();
    // Every writer is gone and all was read.
    bool atEnd() const { return m_atEnd; }

    // Reads on a thread of its own until finish(), which reads what is left without waiting and
    // returns everything received.
    void readWhileRunning();
    QByteArray finish();

    // The most of a program's answers kept: far more than any program answers. What comes beyond
    // it (from a process that writes without end) is read and dropped, so that no writer blocks
    // and what is kept cannot grow without end.
    static constexpr qsizetype kMostKept = qsizetype(64) << 20;

    // Everything received so far (for an event loop's reader).
    const QByteArray& received() const { return m_received; }

private:
    // Reads until the pipe is empty or `most` bytes were read; false (and atEnd) at its end or on
    // an error.
    bool drain(qsizetype most);
    qsizetype pipeCapacity() const;

    std::array<int, 2> m_pipe{-1, -1};
    std::array<int, 2> m_wake{-1, -1};
    QByteArray m_received;
    bool m_atEnd = false;
    std::thread m_reader;
};

} // namespace zv
