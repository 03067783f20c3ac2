// A program started with standard input closed: the pipe it makes for a child's input must
// reach the child as its standard input.

#include "app/platform/StandardStreams.h"

#include <QByteArray>
#include <QProcess>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv {
namespace {

// In a child of this process with descriptor 0 closed (and, optionally, 2 as well), the
// descriptors kept open first: whether a program given text on its standard input through
// QProcess, as the bridge gives Python its program, reads it back. The child's status says it:
// 0 when it did.
int childReadsItsInput(bool closeStandardError) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(0);
        if (closeStandardError)
            ::close(2);
        if (!keepStandardStreamsOpen())
            ::_exit(3);
        const QByteArray text = "the program text\n";
        QProcess program;
        program.start(QStringLiteral("cat"), {});
        if (!program.waitForStarted(60000))
            ::_exit(4);
        program.write(text);
        program.closeWriteChannel();
        if (!program.waitForFinished(60000))
            ::_exit(5);
        ::_exit(program.exitCode() == 0 && program.readAllStandardOutput() == text ? 0 : 1);
    }
    int status = -1;
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardStreams, AChildGetsItsInputPipeWhenTheProgramStartedWithoutOne) {
    for (const bool closeStandardError : {false, true}) {
        SCOPED_TRACE(closeStandardError ? "standard error closed too" : "standard input closed");
        EXPECT_EQ(childReadsItsInput(closeStandardError), 0);
    }
}

} // namespace
} // namespace zv
