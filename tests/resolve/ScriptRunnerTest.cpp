#include "app/resolve/ScriptRunner.h"

#include "BridgeTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;
using Kind = ResolveError::Kind;

ResolveResult<QString> runPython(const QString& program, std::chrono::milliseconds timeout = 10s,
                                 std::chrono::milliseconds grace = 2s) {
    return ScriptRunner(QProcessEnvironment::systemEnvironment(), grace)
        .run(test::testPython(), program, timeout);
}

struct RunCase {
    const char* name;
    const char* program;
    std::optional<Kind> failure; // none: success
    const char* text;            // the output, or the failure's description
};

// What a program's output and exit status turn into.
TEST(ScriptRunner, MapsOutputAndStatus) {
    const RunCase cases[] = {
        {"silent success", "pass", std::nullopt, ""},
        {"blank lines trimmed", "print(); print(); print('OK'); print()", std::nullopt, "OK"},
        {"status 0 with an ERROR line is output", "print('ERROR:x')", std::nullopt, "ERROR:x"},
        {"invalid UTF-8 counts as empty", "import sys; sys.stdout.buffer.write(b'\\xff\\xfe')",
         std::nullopt, ""},
        {"error line", "import sys; print('ERROR:No project open'); sys.exit(1)", Kind::scriptError,
         "No project open"},
        {"last error line, debug lines ignored",
         "import sys\nprint('DEBUG:Using current video item')\nprint('ERROR:first')\n"
         "print('ERROR:No clips in timeline')\nprint('DEBUG:Restored original version')\n"
         "sys.exit(1)",
         Kind::scriptError, "No clips in timeline"},
        {"version line", "import sys; print('VERSION:18.6.4'); sys.exit(1)",
         Kind::unsupportedVersion,
         "DaVinci Resolve 18.6.4 is not supported. Zelo Vantis requires DaVinci Resolve 19 or "
         "later."},
        {"exit status without output", "import sys; sys.exit(3)", Kind::scriptError,
         "Script failed with exit code 3"},
        {"stdout and stderr joined",
         "import sys; print('partial'); sys.stderr.write('why\\n'); "
         "sys.exit(2)",
         Kind::scriptError, "partial\nwhy"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runPython(QString::fromUtf8(c.program));
        if (!c.failure) {
            ASSERT_TRUE(result.ok()) << result.error().errorDescription().toStdString();
            EXPECT_EQ(result.value(), QString::fromUtf8(c.text));
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().kind(), *c.failure);
            EXPECT_EQ(result.error().errorDescription(), QString::fromUtf8(c.text));
        }
    }
}

TEST(ScriptRunner, TracebacksBecomeLoadFailuresOnlyWhenTheyNameTheLibrary) {
    const auto load = runPython(QStringLiteral("raise ImportError('no fusionscript here')"));
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error().kind(), Kind::fusionscriptLoadFailed);
    EXPECT_TRUE(load.error().errorDescription().startsWith(
        QStringLiteral("Cannot load Resolve scripting library (fusionscript.so).")));
    EXPECT_TRUE(load.error().errorDescription().contains(
        QStringLiteral("\n\nDetails: Traceback (most recent call last):")));

    const auto other = runPython(QStringLiteral("raise ImportError('no module named foo')"));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().kind(), Kind::scriptError);
    EXPECT_TRUE(other.error().payload().startsWith(QStringLiteral("Traceback")));
    EXPECT_TRUE(
        other.error().payload().endsWith(QStringLiteral("ImportError: no module named foo")));
}

TEST(ScriptRunner, StopsAProgramAtItsTimeLimit) {
    QElapsedTimer clock;
    clock.start();
    const auto result = runPython(QStringLiteral("import time; time.sleep(30)"), 300ms);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), Kind::timeout);
    EXPECT_EQ(result.error().errorDescription(),
              QStringLiteral("Resolve scripting timed out. If Resolve is playing back, stop "
                             "playback and try again."));
    EXPECT_LT(clock.elapsed(), 2000);
}

// A program stopped at its limit gets to finish its clean-up; one that ignores the request is
// killed once the grace period is over. (The limit leaves Python time to start under load.)
TEST(ScriptRunner, GivesAStoppedProgramItsCleanUp) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("cleaned"));
    const auto cleaned = runPython(QStringLiteral(R"(import signal, sys, time
def stop(signum, frame):
    raise SystemExit(143)
signal.signal(signal.SIGTERM, stop)
try:
    time.sleep(30)
finally:
    time.sleep(0.2)
    open("%1", "w").write("done")
)")
                                       .arg(marker),
                                   2s);
    ASSERT_FALSE(cleaned.ok());
    EXPECT_EQ(cleaned.error().kind(), Kind::timeout);
    EXPECT_TRUE(QFile::exists(marker));

    QElapsedTimer clock;
    clock.start();
    const auto stubborn = runPython(
        QStringLiteral("import signal, time\nsignal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                       "time.sleep(30)"),
        300ms, 300ms);
    ASSERT_FALSE(stubborn.ok());
    EXPECT_EQ(stubborn.error().kind(), Kind::timeout);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(ScriptRunner, ReportsAnInterpreterThatCannotStart) {
    QTemporaryDir dir;
    const auto result =
        ScriptRunner(QProcessEnvironment::systemEnvironment(), 1s)
            .run(dir.filePath(QStringLiteral("missing-python")), QStringLiteral("pass"), 5s);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), Kind::launchFailed);
    EXPECT_FALSE(result.error().errorDescription().isEmpty());
}

// The output is read as UTF-8, so a program writes UTF-8 whatever the locale: a project's text
// with accents reaches us whole, also from an interpreter that would write ASCII in the C locale
// (Python 3.6).
TEST(ScriptRunner, ProgramsWriteUtf8InAnyLocale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANG"));
    environment.remove(QStringLiteral("PYTHONIOENCODING"));
    environment.remove(QStringLiteral("PYTHONUTF8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const auto result = ScriptRunner(environment, 2s)
                            .run(test::testPython(),
                                 QStringLiteral("print('OK:\\u00c9talonnage \\u2013 nuit')"), 10s);
    ASSERT_TRUE(result.ok()) << result.error().errorDescription().toStdString();
    EXPECT_EQ(result.value(), QStringLiteral("OK:\u00c9talonnage \u2013 nuit"));
}

} // namespace
} // namespace zv
