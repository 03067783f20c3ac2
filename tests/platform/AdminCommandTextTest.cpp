/*
 * Tests the text built to run a command as administrator. shellWord quotes one value as a single
 * POSIX shell word, and appleScriptString and appleScriptAdminSource wrap a shell line for
 * osascript. pkexecInvocation and osascriptInvocation build the program and its arguments from an
 * AdminCommand. pkexecResult and osascriptResult read an exit code and standard error into an
 * outcome and a message.
 */
#include "app/platform/ShellQuoting.h"
#include "app/platform/SystemAdminRunner.h"
#include "tests/QtPrinting.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Each value goes through a real /bin/sh and comes back through printf '%s', which adds no
// newline, so the output must equal the input. The values cover quotes, command substitution,
// backticks, backslashes, a line break and the empty string.
TEST(ShellQuoting, EveryValueStaysOneShellWord) {
    const QString values[] = {
        QStringLiteral("/Library/OFX/Plugins"),
        QStringLiteral("/Users/ana/Editor's Apps/x"),
        QStringLiteral("'; touch pwned; echo '"),
        QStringLiteral("$(touch pwned) `touch pwned` \"quoted\" \\back\\"),
        QStringLiteral("line\nbreak"),
        QString(),
    };
    for (const QString& value : values) {
        // The shell itself must read the word back as exactly the value.
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + shellWord(value)});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), value) << value.toStdString();
    }
    // A single quote ends the quoting, appears escaped and reopens it: a'b becomes 'a'\''b'.
    EXPECT_EQ(shellWord(QStringLiteral("a'b")), QStringLiteral("'a'\\''b'"));
}

TEST(ShellQuoting, AppleScriptSourceEscapesBackslashesAndDoubleQuotes) {
    EXPECT_EQ(appleScriptAdminSource(QStringLiteral("/bin/rm -rf '/x'")),
              QStringLiteral("do shell script \"/bin/rm -rf '/x'\" with administrator privileges"));
    // Backslashes are doubled and double quotes escaped before the whole text is put in double
    // quotes; single quotes pass through unchanged.
    EXPECT_EQ(appleScriptString(QStringLiteral("a\\b\"c")), QStringLiteral("\"a\\\\b\\\"c\""));
}

TEST(SystemAdminRunner, PkexecTakesTheArgumentVectorAsItIs) {
    // An AdminCommand holds an argument vector and a shell line. pkexec receives the vector
    // untouched, with "sh" as $0 and the path as $1, so the path needs no quoting; osascript
    // receives only the shell line.
    const AdminCommand command{{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                QStringLiteral("x \"$1\""), QStringLiteral("sh"),
                                QStringLiteral("/a b/'c'")},
                               QStringLiteral("unused on Linux")};
    const ProgramInvocation invocation = pkexecInvocation(command);
    EXPECT_EQ(invocation.program, QStringLiteral("pkexec"));
    EXPECT_EQ(invocation.arguments, command.arguments);

    const ProgramInvocation mac = osascriptInvocation(command);
    EXPECT_EQ(mac.arguments,
              QStringList({QStringLiteral("-e"), appleScriptAdminSource(command.shellLine)}));
}

TEST(SystemAdminRunner, ExitIsReadAsSuccessCancelOrFailureWithAMessage) {
    using Outcome = AdminResult::Outcome;
    struct Case {
        bool pkexec;
        int exitCode;
        QString standardError;
        Outcome outcome;
        QString message;
    };
    // For pkexec, 126 means cancelled, and when standard error is empty the message falls back to
    // "Request dismissed". Any other nonzero code fails, and with no standard error the message
    // states the exit status. Messages lose their trailing newline.
    const Case cases[] = {
        {true, 0, {}, Outcome::succeeded, {}},
        {true, 126, QStringLiteral("Error executing command as another user: Request dismissed\n"),
         Outcome::cancelled,
         QStringLiteral("Error executing command as another user: Request dismissed")},
        {true, 126, {}, Outcome::cancelled, QStringLiteral("Request dismissed")},
        {true, 127, QStringLiteral("Not authorized\n"), Outcome::failed,
         QStringLiteral("Not authorized")},
        {true, 1, QStringLiteral("/bin/mkdir: cannot create directory '/x': Read-only file system"),
         Outcome::failed,
         QStringLiteral("/bin/mkdir: cannot create directory '/x': Read-only file system")},
        {true,
         1,
         {},
         Outcome::failed,
         QStringLiteral("The administrator command ended with exit status 1")},
        {false, 0, {}, Outcome::succeeded, {}},
        {false, 1, QStringLiteral("0:134: execution error: User canceled. (-128)\n"),
         Outcome::cancelled, QStringLiteral("0:134: execution error: User canceled. (-128)")},
        {false, 1, QStringLiteral("execution error: rm: /x: Operation not permitted (1)"),
         Outcome::failed, QStringLiteral("execution error: rm: /x: Operation not permitted (1)")},
    };
    for (const Case& c : cases) {
        const AdminResult result = c.pkexec ? pkexecResult(c.exitCode, c.standardError)
                                            : osascriptResult(c.exitCode, c.standardError);
        // The trace is set before the expectations, so a failure shows the standard error text and
        // the exit code of its case.
        SCOPED_TRACE(c.standardError.toStdString() + " / " + std::to_string(c.exitCode));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
    }
}

} // namespace
} // namespace zv
