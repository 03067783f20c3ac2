#include "app/resolve/ScriptRunner.h"

#include "BridgeTestSupport.h"
#include "app/resolve/ProgramTemplate.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace zv {
namespace {

using namespace std::chrono_literals;
using Kind = ResolveError::Kind;

// The limit leaves Python time to start however busy the machine; a program that ends sooner
// costs no more.
ResolveResult<QString> runPython(const QString& program, std::chrono::milliseconds timeout = 60s,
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
        {"a byte that is not UTF-8 hides no line",
         "import sys; sys.stdout.buffer.write(b'caf\\xe9\\nOK:CLEAN\\n')", std::nullopt,
         "caf\uFFFD\nOK:CLEAN"},
        {"an error line after a byte that is not UTF-8",
         "import sys; sys.stdout.buffer.write(b'caf\\xe9\\n'); sys.stdout.buffer.flush(); "
         "print('ERROR:No project open'); sys.exit(1)",
         Kind::scriptError, "No project open"},
        {"a crash names its signal", "import os, signal; os.kill(os.getpid(), signal.SIGSEGV)",
         Kind::scriptError, "Script crashed with signal 11 (SIGSEGV)"},
        {"a crash after output",
         "import os, signal; print('partial', flush=True); "
         "os.kill(os.getpid(), signal.SIGABRT)",
         Kind::scriptError, "Script crashed with signal 6 (SIGABRT)\npartial"},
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
        // The protocol's own lines say nothing of what went wrong; a library's text does.
        {"no protocol line in a failure",
         "import os, signal\n"
         "for line in ['OK', '', 'OK:ENABLED:1 (Clip L1 node 1)', 'library: hello', '  ',\n"
         "             'WARN:blocklist|Blur|Clip L1 node 2|Soft', 'DEBUG:Enabled HALD node',\n"
         "             'RESTORE:{\"version\": \"Version 1\", \"type\": 0}', 'RESTORED', 'OKAY']:\n"
         "    print(line, flush=True)\n"
         "os.kill(os.getpid(), signal.SIGTERM)",
         Kind::scriptError, "Script crashed with signal 15 (SIGTERM)\nlibrary: hello\nOKAY"},
        {"no protocol line in a failure with an exit status",
         "import sys\nprint('RESTORE:{}')\nprint('OK:CAPTURED')\nsys.stderr.write('why\\n')\n"
         "print('BACK')\nprint('RESTORED')\nprint('RESTORED:TEMPORARY_LEFT')\nsys.exit(1)",
         Kind::scriptError, "why"},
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

// A traceback names our program's lines, which mean nothing to the user: the failure tells its
// exception, and only the library's name makes it a load failure.
TEST(ScriptRunner, TracebacksAreToldByTheirException) {
    const auto load = runPython(
        QStringLiteral("def load():\n    raise ImportError('no fusionscript here')\nload()"));
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error().kind(), Kind::fusionscriptLoadFailed);
    EXPECT_EQ(load.error().payload(), QStringLiteral("ImportError: no fusionscript here"));
    EXPECT_TRUE(load.error().errorDescription().startsWith(
        QStringLiteral("Cannot load Resolve scripting library (fusionscript.so).")));

    const auto other = runPython(QStringLiteral("raise ImportError('no module named foo')"));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().kind(), Kind::scriptError);
    EXPECT_EQ(other.error().payload(), QStringLiteral("ImportError: no module named foo"));

    // What the program printed before stays; its diagnostics do not.
    const auto cleanUp = runPython(QStringLiteral(
        "try:\n    print('DEBUG:Disabled Clip L1 node 2 (Soft)')\n    print('partial')\n"
        "    raise RuntimeError('Failed to load temporary version')\n"
        "finally:\n    print('DEBUG:Restored original version')"));
    ASSERT_FALSE(cleanUp.ok());
    EXPECT_EQ(cleanUp.error().kind(), Kind::scriptError);
    EXPECT_EQ(cleanUp.error().payload(),
              QStringLiteral("partial\nRuntimeError: Failed to load temporary version"));
}

// The exception that ends a program is told whole (every line of its message), in every Python,
// whatever a library writes to standard error before or after the traceback.
TEST(ScriptRunner, TheExceptionIsToldWholeWhateverSurroundsIt) {
    const struct {
        const char* name;
        const char* program;
        const char* text;
    } cases[] = {
        {"a message of several lines", "raise RuntimeError('first line\\nsecond line')",
         "RuntimeError: first line\nsecond line"},
        {"a library's line at exit, after the traceback",
         "import atexit, sys\natexit.register(lambda: sys.stderr.write('library: bye\\n'))\n"
         "raise RuntimeError('boom')",
         "RuntimeError: boom"},
        {"a library's text without a line break before the traceback",
         "import sys\nsys.stderr.write('library: loading')\nsys.stderr.flush()\n"
         "raise ValueError('bad value\\n  indented')",
         "ValueError: bad value\n  indented"},
        {"an exception raised while handling another",
         "try:\n    raise KeyError('inner')\nexcept KeyError:\n    raise RuntimeError('outer')",
         "RuntimeError: outer"},
    };
    for (const QString& python : test::testPythons()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(python.toStdString() + ", " + c.name);
            const auto result = ScriptRunner(QProcessEnvironment::systemEnvironment(), 2s)
                                    .run(python, QString::fromUtf8(c.program), 60s);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().kind(), Kind::scriptError);
            EXPECT_EQ(result.error().errorDescription(), QString::fromUtf8(c.text));
        }
    }
}

// A program that turns SIGTERM into SystemExit to tidy up first is told as ended by the signal,
// with the same text as one the signal killed on the spot; its clean-up and its exit handlers
// still run.
TEST(ScriptRunner, ASignalIsToldAlikeWhetherOrNotTheProgramTidiesUp) {
    QTemporaryDir dir;
    const QString tidied = dir.filePath(QStringLiteral("tidied"));
    const QString atExit = dir.filePath(QStringLiteral("at-exit"));
    const QString killed = QStringLiteral("import os, signal, time\nprint('partial', flush=True)\n"
                                          "os.kill(os.getpid(), signal.SIGTERM)\ntime.sleep(60)");
    const QString tidying =
        ProgramTemplate(QStringLiteral("import atexit, os, signal, time\n"
                                       "{{include:stop_on_terminate}}\n"
                                       "atexit.register(lambda: open('%1', 'w').close())\n"
                                       "try:\n"
                                       "    print('partial', flush=True)\n"
                                       "    os.kill(os.getpid(), signal.SIGTERM)\n"
                                       "    time.sleep(60)\n"
                                       "finally:\n"
                                       "    open('%2', 'w').close()\n")
                            .arg(atExit, tidied))
            .render();
    for (const QString& python : test::testPythons()) {
        SCOPED_TRACE(python.toStdString());
        QFile::remove(tidied);
        QFile::remove(atExit);
        const ScriptRunner runner(QProcessEnvironment::systemEnvironment(), 2s);
        for (const QString& program : {killed, tidying}) {
            const auto result = runner.run(python, program, 60s);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().errorDescription(),
                      QStringLiteral("Script crashed with signal 15 (SIGTERM)\npartial"));
        }
        EXPECT_TRUE(QFile::exists(tidied));
        EXPECT_TRUE(QFile::exists(atExit));
    }
}

// How late a runner may end a program past what it was told. The program marks the moment it is
// ready with its own clock (CLOCK_MONOTONIC, the same as steady_clock), so the time Python takes
// to start on a busy machine is left out; a few seconds cover a slow return from the child.
constexpr std::chrono::milliseconds kLateness = 3s;

struct StoppedRun {
    ResolveResult<QString> result;
    // From the program's ready mark to the runner's return.
    std::chrono::milliseconds afterReady;
};

// Runs a program that writes its monotonic time to `ready` once it has set up its answer to
// SIGTERM, with growing time limits, until the stop comes after that point: one that came while
// Python was still starting shows nothing of what the program does with it.
std::optional<StoppedRun> runUntilStoppedOnceReady(const QString& program, const QString& ready,
                                                   std::chrono::milliseconds grace,
                                                   std::chrono::milliseconds* limitUsed) {
    for (auto limit = std::chrono::milliseconds(500); limit <= 16s; limit *= 2) {
        QFile::remove(ready);
        auto result = runPython(program, limit, grace);
        const auto returned = std::chrono::steady_clock::now();
        QFile mark(ready);
        if (!mark.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const double seconds = mark.readAll().trimmed().toDouble(&ok);
        if (!ok)
            continue; // stopped while writing the mark
        const std::chrono::steady_clock::time_point readyAt(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(seconds)));
        *limitUsed = limit;
        return StoppedRun{std::move(result), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 returned - readyAt)};
    }
    ADD_FAILURE() << "the program was stopped before it got ready, even after 16 s";
    return std::nullopt;
}

// A program still running at its limit is stopped then, not waited for; one that ignores the
// request is killed once the grace period is over; one that obeys gets to finish its clean-up.
TEST(ScriptRunner, StopsAProgramAtItsTimeLimit) {
    QTemporaryDir dir;
    const QString ready = dir.filePath(QStringLiteral("ready"));
    const QString cleaned = dir.filePath(QStringLiteral("cleaned"));
    const QString markReady =
        QStringLiteral("open('%1', 'w').write(repr(time.monotonic()))\n").arg(ready);
    std::chrono::milliseconds limit{};

    // Obeys the stop at once.
    const auto plain = runUntilStoppedOnceReady(QStringLiteral("import time\n") + markReady +
                                                    QStringLiteral("time.sleep(60)"),
                                                ready, 60s, &limit);
    ASSERT_TRUE(plain);
    ASSERT_FALSE(plain->result.ok());
    EXPECT_EQ(plain->result.error().kind(), Kind::timeout);
    EXPECT_EQ(plain->result.error().errorDescription(),
              QStringLiteral("Resolve scripting timed out. If Resolve is playing back, stop "
                             "playback and try again."));
    EXPECT_LT(plain->afterReady, limit + kLateness);

    // Takes 0.2 s for its clean-up after the stop; the generous grace is not waited out.
    const auto polite = runUntilStoppedOnceReady(QStringLiteral(R"(import signal, sys, time
def stop(signum, frame):
    raise SystemExit(143)
signal.signal(signal.SIGTERM, stop)
try:
    %1
    # In short steps: a stop that lands just before a long sleep begins would wait for its end.
    for step in range(1200):
        time.sleep(0.05)
finally:
    time.sleep(0.2)
    open("%2", "w").write("done")
)")
                                                     .arg(markReady.trimmed(), cleaned),
                                                 ready, 60s, &limit);
    ASSERT_TRUE(polite);
    ASSERT_FALSE(polite->result.ok());
    EXPECT_EQ(polite->result.error().kind(), Kind::timeout);
    EXPECT_TRUE(QFile::exists(cleaned));
    EXPECT_LT(polite->afterReady, limit + 200ms + kLateness);

    // Ignores the stop: killed when the grace is over.
    const auto stubborn = runUntilStoppedOnceReady(
        QStringLiteral("import signal, time\nsignal.signal(signal.SIGTERM, signal.SIG_IGN)\n") +
            markReady + QStringLiteral("time.sleep(60)"),
        ready, 300ms, &limit);
    ASSERT_TRUE(stubborn);
    ASSERT_FALSE(stubborn->result.ok());
    EXPECT_EQ(stubborn->result.error().kind(), Kind::timeout);
    EXPECT_LT(stubborn->afterReady, limit + 300ms + kLateness);
}

// The program reaches the interpreter whole whatever its size (one argument of a command may hold
// only 128 KiB on Linux), runs as "-c" would run it, and meets the end of its standard input
// rather than waiting on ours.
TEST(ScriptRunner, AProgramOfAnySizeRunsAsMainAndReadsNoInput) {
    const QString comment =
        QStringLiteral("# ") + QString(200000, QChar(0x4e2d)) + QLatin1Char('\n');
    const auto result = runPython(
        comment + QStringLiteral("import sys\nprint(__name__, sys.argv, repr(sys.stdin.read()))"));
    ASSERT_TRUE(result.ok()) << result.error().errorDescription().toStdString();
    EXPECT_EQ(result.value(), QStringLiteral("__main__ ['-c'] ''"));
}

// An interpreter that never reads its program neither blocks the runner nor ends the application
// (a write to a pipe nobody reads any more raises SIGPIPE, which ends a process by default).
TEST(ScriptRunner, AnInterpreterThatReadsNothingBlocksNothing) {
    QTemporaryDir dir;
    const QString program(1 << 20, QLatin1Char('x')); // far more than a pipe holds
    const ScriptRunner runner(QProcessEnvironment::systemEnvironment(), 1s);

    const QString quits =
        test::writeFile(dir.path(), QStringLiteral("quits"), "#!/bin/sh\nexit 0\n", true);
    const auto quit = runner.run(quits, program, 60s);
    ASSERT_TRUE(quit.ok()) << quit.error().errorDescription().toStdString();
    EXPECT_EQ(quit.value(), QString());

    const QString sleeps =
        test::writeFile(dir.path(), QStringLiteral("sleeps"), "#!/bin/sh\nexec sleep 60\n", true);
    const auto slept = runner.run(sleeps, program, 1s);
    ASSERT_FALSE(slept.ok());
    EXPECT_EQ(slept.error().kind(), Kind::timeout);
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
// with accents reaches us whole, and so does an exception's, also from an interpreter that would
// write ASCII in the C locale (Python 3.6).
TEST(ScriptRunner, ProgramsWriteUtf8InAnyLocale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANG"));
    environment.remove(QStringLiteral("PYTHONIOENCODING"));
    environment.remove(QStringLiteral("PYTHONUTF8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const QString& python : test::testPythons()) {
        SCOPED_TRACE(python.toStdString());
        const ScriptRunner runner(environment, 2s);
        const auto printed =
            runner.run(python, QStringLiteral("print('OK:\\u00c9talonnage \\u2013 nuit')"), 60s);
        ASSERT_TRUE(printed.ok()) << printed.error().errorDescription().toStdString();
        EXPECT_EQ(printed.value(), QStringLiteral("OK:\u00c9talonnage \u2013 nuit"));

        const auto raised =
            runner.run(python, QStringLiteral("raise RuntimeError('Z\u00e9lo \u2713')"), 60s);
        ASSERT_FALSE(raised.ok());
        EXPECT_EQ(raised.error().payload(), QStringLiteral("RuntimeError: Z\u00e9lo \u2713"));
    }
}

} // namespace
} // namespace zv
