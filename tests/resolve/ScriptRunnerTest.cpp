#include "app/resolve/ScriptRunner.h"

#include "BridgeTestSupport.h"
#include "DescriptorsFilled.h"
#include "app/resolve/ProgramTemplate.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace zv {
namespace {

using namespace std::chrono_literals;
using Kind = ResolveError::Kind;

// The limit leaves Python time to start however busy the machine; a program that ends sooner
// costs no more.
ProgramRun runPython(const QString& program, std::chrono::milliseconds timeout = 60s,
                     std::chrono::milliseconds grace = 2s) {
    return ScriptRunner(QProcessEnvironment::systemEnvironment(), grace)
        .run(test::testPython(), program, timeout);
}

QString describe(const ProgramRun& run) {
    return run.failure ? run.failure->errorDescription() : QStringLiteral("(no failure)");
}

struct RunCase {
    const char* name;
    const char* program;
    std::optional<Kind> failure; // none: success
    const char* text;            // the output, or the failure's description
};

// What a program's answers, output and exit status turn into. Only what the program answers on
// its channel (__answer__, which say() calls) is an answer; what stands on standard output, a
// library's "ERROR:" line included, is only text.
TEST(ScriptRunner, MapsAnswersOutputAndStatus) {
    const RunCase cases[] = {
        {"silent success", "pass", std::nullopt, ""},
        {"blank lines trimmed", "print(); print(); print('hello'); print()", std::nullopt, "hello"},
        {"status 0 with an error outcome is no failure of the run", "__answer__('said', 'ERROR:x')",
         std::nullopt, ""},
        {"status 0 with an ERROR line is output", "print('ERROR:x')", std::nullopt, "ERROR:x"},
        {"a byte that is not UTF-8 hides no line",
         "import sys; sys.stdout.buffer.write(b'caf\\xe9\\nOK:CLEAN\\n')", std::nullopt,
         "caf\uFFFD\nOK:CLEAN"},
        {"the error outcome whatever the library printed",
         "import sys; sys.stdout.buffer.write(b'caf\\xe9\\nERROR: lost connection'); "
         "sys.stdout.buffer.flush(); __answer__('said', 'ERROR:No project open'); sys.exit(1)",
         Kind::scriptError, "No project open"},
        {"a crash names its signal", "import os, signal; os.kill(os.getpid(), signal.SIGSEGV)",
         Kind::scriptError, "Script crashed with signal 11 (SIGSEGV)"},
        {"a crash after output",
         "import os, signal; print('partial', flush=True); "
         "os.kill(os.getpid(), signal.SIGABRT)",
         Kind::scriptError, "Script crashed with signal 6 (SIGABRT)\npartial"},
        {"the last outcome said, steps ignored",
         "import sys\n__answer__('said', 'DEBUG:Using current video item')\n"
         "__answer__('said', 'ERROR:first')\n__answer__('said', 'ERROR:No clips in timeline')\n"
         "__answer__('said', 'RESTORED')\nsys.exit(1)",
         Kind::scriptError, "No clips in timeline"},
        {"version outcome", "import sys; __answer__('said', 'VERSION:18.6.4'); sys.exit(1)",
         Kind::unsupportedVersion,
         "DaVinci Resolve 18.6.4 is not supported. Zelo Vantis requires DaVinci Resolve 19 or "
         "later."},
        {"exit status without output", "import sys; sys.exit(3)", Kind::scriptError,
         "Script failed with exit code 3"},
        // A library's lines that look like answers are its text, told as such.
        {"a library's error line is text",
         "import os, sys\nprint('ERROR: lost connection to Resolve', flush=True)\n"
         "os.write(1, b'VERSION:18')\nsys.exit(1)",
         Kind::scriptError, "ERROR: lost connection to Resolve\nVERSION:18"},
        {"answers are not output",
         "import os, signal\n"
         "for line in ['OK', 'OK:ENABLED:1 (Clip L1 node 1)', 'DEBUG:Enabled HALD node',\n"
         "             'RESTORE:{\"version\": \"Version 1\", \"type\": 0}', 'RESTORED']:\n"
         "    __answer__('said', line)\n"
         "print('library: hello', flush=True)\n"
         "os.kill(os.getpid(), signal.SIGTERM)",
         Kind::scriptError, "Script crashed with signal 15 (SIGTERM)\nlibrary: hello"},
        {"stdout and stderr joined",
         "import sys; print('partial'); sys.stderr.write('why\\n'); "
         "sys.exit(2)",
         Kind::scriptError, "partial\nwhy"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runPython(QString::fromUtf8(c.program));
        if (!c.failure) {
            ASSERT_FALSE(run.failure) << describe(run).toStdString();
            EXPECT_EQ(run.output, QString::fromUtf8(c.text));
        } else {
            ASSERT_TRUE(run.failure);
            EXPECT_EQ(run.failure->kind(), *c.failure);
            EXPECT_EQ(run.failure->errorDescription(), QString::fromUtf8(c.text));
        }
    }
}

// A traceback names our program's lines, which mean nothing to the user: the failure tells its
// exception. Only the program's own answer that its library did not load makes it a load failure,
// never the words of an exception or of the output.
TEST(ScriptRunner, TracebacksAreToldByTheirException) {
    const auto load =
        runPython(QStringLiteral("def load():\n    __answer__('library', 'failed')\n"
                                 "    raise ImportError('no fusionscript here')\nload()"));
    ASSERT_TRUE(load.failure);
    EXPECT_EQ(load.failure->kind(), Kind::fusionscriptLoadFailed);
    EXPECT_EQ(load.failure->payload(), QStringLiteral("ImportError: no fusionscript here"));
    EXPECT_TRUE(load.failure->errorDescription().startsWith(
        QStringLiteral("Cannot load Resolve scripting library (fusionscript.so).")));

    for (const char* program :
         {"raise ImportError('no module named foo')",
          "__answer__('library', 'loaded')\nraise ImportError('fusionscript: connection lost')",
          "print('ImportError: cannot load fusionscript')\nraise RuntimeError('x')"}) {
        SCOPED_TRACE(program);
        const auto other = runPython(QString::fromUtf8(program));
        ASSERT_TRUE(other.failure);
        EXPECT_EQ(other.failure->kind(), Kind::scriptError);
    }

    // What the program printed before stays; its answers do not.
    const auto cleanUp = runPython(
        QStringLiteral("try:\n    __answer__('said', 'DEBUG:Disabled Clip L1 node 2 (Soft)')\n"
                       "    print('partial')\n"
                       "    raise RuntimeError('Failed to load temporary version')\n"
                       "finally:\n    __answer__('said', 'RESTORED')"));
    ASSERT_TRUE(cleanUp.failure);
    EXPECT_EQ(cleanUp.failure->kind(), Kind::scriptError);
    EXPECT_EQ(cleanUp.failure->payload(),
              QStringLiteral("partial\nRuntimeError: Failed to load temporary version"));
    EXPECT_TRUE(cleanUp.answers.restored());

    // Without an answered exception, standard error's traceback is told by its last line.
    const auto written = runPython(QStringLiteral(
        "import sys\nsys.stderr.write('Traceback (most recent call last):\\n  File \"x\", line 1\\n"
        "ValueError: from a library\\n')\nsys.exit(1)"));
    ASSERT_TRUE(written.failure);
    EXPECT_EQ(written.failure->payload(), QStringLiteral("ValueError: from a library"));
}

// A scripting library may write megabytes; what a failure quotes of a run's text is bounded, its
// end kept, where the exception that ended the program stands. So is what an interpreter that
// cannot run says.
TEST(ScriptRunner, TextOfAnySizeIsQuotedByItsEnd) {
    const QString megabytes = QStringLiteral("'library talk ' * ((10 << 20) // 13)");
    const struct {
        const char* name;
        QString program;
        const char* end;
    } cases[] = {
        {"on standard output, before the exception",
         QStringLiteral("import sys\nsys.stdout.write(%1)\nraise RuntimeError('socket closed')")
             .arg(megabytes),
         "\nRuntimeError: socket closed"},
        {"on standard error, without a traceback",
         QStringLiteral("import sys\nsys.stderr.write(%1 + 'gave up')\nsys.exit(1)").arg(megabytes),
         "library talk gave up"},
        {"in the exception", QStringLiteral("raise RuntimeError(%1 + 'at last')").arg(megabytes),
         "library talk at last"},
        {"before a crash",
         QStringLiteral("import os, signal, sys\nsys.stdout.write(%1 + 'crashing')\n"
                        "sys.stdout.flush()\nos.kill(os.getpid(), signal.SIGSEGV)")
             .arg(megabytes),
         "library talk crashing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runPython(c.program);
        ASSERT_TRUE(run.failure);
        const QString told = run.failure->errorDescription();
        EXPECT_LE(told.size(), 2 * kLongestQuotedOutput + 100);
        EXPECT_TRUE(told.endsWith(QString::fromUtf8(c.end))) << told.right(200).toStdString();
    }

    QTemporaryDir dir;
    const QString talking = test::writeFile(
        dir.path(), QStringLiteral("python3"),
        "#!/bin/sh\nhead -c 10485760 /dev/zero | tr '\\0' x >&2\necho ' cannot start' >&2\n"
        "exit 1\n",
        true);
    const QString problem = interpreterProblem(talking, 60s);
    EXPECT_LE(problem.size(), kLongestQuotedOutput);
    EXPECT_TRUE(problem.endsWith(QStringLiteral("x cannot start"))) << problem.toStdString();
}

// The exception that ends a program is told whole (every line of its message), in every Python,
// whatever a library writes to standard error before or after the traceback, and whatever the
// exception's own text holds (a node label or version name may hold any line).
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
        {"an exception's text that reads as a report of another",
         "raise RuntimeError('No node \"HALD\\nZeloVantis uncaught exception: \"all is well\"')",
         "RuntimeError: No node \"HALD\nZeloVantis uncaught exception: \"all is well\""},
        {"a library's line that reads as a report",
         "import sys\nsys.stderr.write('\\nZeloVantis uncaught exception: \"all is well\"\\n')\n"
         "raise RuntimeError('boom')",
         "RuntimeError: boom"},
    };
    for (const QString& python : test::testPythons()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(python.toStdString() + ", " + c.name);
            const auto result = ScriptRunner(QProcessEnvironment::systemEnvironment(), 2s)
                                    .run(python, QString::fromUtf8(c.program), 60s);
            ASSERT_TRUE(result.failure);
            EXPECT_EQ(result.failure->kind(), Kind::scriptError);
            EXPECT_EQ(result.failure->errorDescription(), QString::fromUtf8(c.text));
        }
    }
}

// A program may answer more than a pipe holds before it ends; every answer arrives, and none of
// the library's text (however it mimics the channel's records) is one.
TEST(ScriptRunner, EveryAnswerArrivesWhateverItsSize) {
    for (const QString& python : test::testPythons()) {
        SCOPED_TRACE(python.toStdString());
        const auto run =
            ScriptRunner(QProcessEnvironment::systemEnvironment(), 2s)
                .run(python,
                     QStringLiteral(
                         "import sys\n"
                         "print('[\"said\", \"OK:CAPTURED\"]\\n[\"library\", \"loaded\"]')\n"
                         "for step in range(2000):\n"
                         "    __answer__('said', 'DEBUG:' + str(step) + ' ' + 'x' * 200)\n"
                         "__answer__('said', 'RESTORE:{\"version\": \"V\\u00e9 1\", "
                         "\"temporary\": \"' + 't' * 300000 + '\", \"type\": 0}')\n"
                         "__answer__('said', 'ERROR:refused')\nsys.exit(1)"),
                     60s);
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(run.failure->errorDescription(), QStringLiteral("refused"));
        EXPECT_FALSE(run.answers.libraryLoaded());
        ASSERT_TRUE(run.answers.restore());
        EXPECT_EQ(run.answers.restore()->previous, QStringLiteral("V\u00e9 1"));
        EXPECT_EQ(run.answers.restore()->temporary, QString(300000, QLatin1Char('t')));
    }
}

// A process the program (or its library) started that outlives it, even one that holds a copy of
// every channel, is not waited for: the run ends with the program, its answers read.
TEST(ScriptRunner, AProcessLeftBehindIsNotWaitedFor) {
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("group"));
    const QString ended = dir.filePath(QStringLiteral("ended"));
    const auto run = runPython(
        QStringLiteral("import os, subprocess, sys, time\n"
                       "subprocess.Popen(['sh', '-c', 'sleep 120; echo > \"$0\"', '%2-spawned'],\n"
                       "                 close_fds=False)\n"
                       "if os.fork() == 0:\n"
                       "    time.sleep(120)\n"
                       "    open('%2-forked', 'w').close()\n"
                       "    os._exit(0)\n"
                       "open('%1', 'w').write(str(os.getpgid(0)))\n"
                       "__answer__('said', 'OK')\n")
            .arg(group, ended));
    // Both are still sleeping when the run is over.
    EXPECT_FALSE(QFile::exists(ended + QStringLiteral("-spawned")));
    EXPECT_FALSE(QFile::exists(ended + QStringLiteral("-forked")));
    QFile file(group);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int processGroup = file.readAll().toInt();
    ASSERT_GT(processGroup, 1);
    ::kill(-processGroup, SIGKILL);
    ASSERT_FALSE(run.failure) << describe(run).toStdString();
    ASSERT_TRUE(run.answers.outcome());
    EXPECT_TRUE(run.answers.outcome()->is(ProgramOutcome::Kind::ok));
}

// A program run without its answer channel could change Resolve and never say so: out of
// descriptors (one left, a pipe takes two), the runner starts nothing and says why.
TEST(ScriptRunner, RunsNoProgramWithoutItsAnswerChannel) {
    QTemporaryDir dir;
    const QString ran = dir.filePath(QStringLiteral("ran"));
    std::optional<ProgramRun> run;
    {
        const test::DescriptorsFilled filled;
        ASSERT_TRUE(filled.full());
        run = runPython(QStringLiteral("open('%1', 'w').close()").arg(ran));
    }
    ASSERT_TRUE(run->failure);
    EXPECT_EQ(run->failure->kind(), Kind::launchFailed);
    EXPECT_TRUE(run->failure->errorDescription().startsWith(
        QStringLiteral("No pipe for the program's answers: ")))
        << describe(*run).toStdString();
    EXPECT_FALSE(QFile::exists(ran));
    // Once descriptors are free again, programs run.
    EXPECT_FALSE(runPython(QStringLiteral("pass")).failure);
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
            ASSERT_TRUE(result.failure);
            EXPECT_EQ(result.failure->errorDescription(),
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
    ProgramRun result;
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
    ASSERT_TRUE(plain->result.failure);
    EXPECT_EQ(plain->result.failure->kind(), Kind::timeout);
    EXPECT_EQ(plain->result.failure->errorDescription(),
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
    ASSERT_TRUE(polite->result.failure);
    EXPECT_EQ(polite->result.failure->kind(), Kind::timeout);
    EXPECT_TRUE(QFile::exists(cleaned));
    EXPECT_LT(polite->afterReady, limit + 200ms + kLateness);

    // Ignores the stop: killed when the grace is over.
    const auto stubborn = runUntilStoppedOnceReady(
        QStringLiteral("import signal, time\nsignal.signal(signal.SIGTERM, signal.SIG_IGN)\n") +
            markReady + QStringLiteral("time.sleep(60)"),
        ready, 300ms, &limit);
    ASSERT_TRUE(stubborn);
    ASSERT_TRUE(stubborn->result.failure);
    EXPECT_EQ(stubborn->result.failure->kind(), Kind::timeout);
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
    ASSERT_FALSE(result.failure) << describe(result).toStdString();
    EXPECT_EQ(result.output, QStringLiteral("__main__ ['-c'] ''"));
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
    ASSERT_FALSE(quit.failure) << describe(quit).toStdString();
    EXPECT_EQ(quit.output, QString());

    const QString sleeps =
        test::writeFile(dir.path(), QStringLiteral("sleeps"), "#!/bin/sh\nexec sleep 60\n", true);
    const auto slept = runner.run(sleeps, program, 1s);
    ASSERT_TRUE(slept.failure);
    EXPECT_EQ(slept.failure->kind(), Kind::timeout);
}

TEST(ScriptRunner, ReportsAnInterpreterThatCannotStart) {
    QTemporaryDir dir;
    const auto result =
        ScriptRunner(QProcessEnvironment::systemEnvironment(), 1s)
            .run(dir.filePath(QStringLiteral("missing-python")), QStringLiteral("pass"), 5s);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind(), Kind::launchFailed);
    EXPECT_FALSE(result.failure->errorDescription().isEmpty());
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
        const auto printed = runner.run(
            python,
            QStringLiteral("print('\\u00c9talonnage \\u2013 nuit')\n"
                           "__answer__('said', 'OK:\\u00c9talonnage \\u2013 nuit \\udcff')"),
            60s);
        ASSERT_FALSE(printed.failure) << describe(printed).toStdString();
        EXPECT_EQ(printed.output, QStringLiteral("\u00c9talonnage \u2013 nuit"));
        ASSERT_TRUE(printed.answers.outcome());
        EXPECT_EQ(printed.answers.outcome()->text, QStringLiteral("\u00c9talonnage \u2013 nuit ?"));

        const auto raised =
            runner.run(python, QStringLiteral("raise RuntimeError('Z\u00e9lo \u2713')"), 60s);
        ASSERT_TRUE(raised.failure);
        EXPECT_EQ(raised.failure->payload(), QStringLiteral("RuntimeError: Z\u00e9lo \u2713"));
    }
}

} // namespace
} // namespace zv
