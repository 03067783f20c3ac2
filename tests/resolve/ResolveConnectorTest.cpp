/*
 * Exercises ResolveConnector against throwaway folders of shell-script candidate interpreters and
 * fake scripting libraries, so that no real Resolve is needed. test::bridgePaths points a
 * connector at a folder and, where given, an ordered candidate list. The tests cover how the
 * interpreter search picks, keeps and re-asks candidates, and how a failed search or an unloadable
 * library is described. They also check the environment programs see, that every operation reports
 * an absent Resolve, and that connect works from several threads at once.
 */
#include "app/resolve/ResolveConnector.h"

#include "BridgeTestSupport.h"
#include "TestPython.h"
#include "app/platform/PlatformWords.h"
#include "tests/ScopedEnvironment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace zv {
namespace {

using Kind = ResolveError::Kind;

// Each test gets a fresh temporary folder, which QTemporaryDir removes when the fixture is
// destroyed.
class ResolveConnectorTest : public ::testing::Test {
protected:
    QString root() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

// A candidate interpreter: a shell script that runs the test interpreter, or fails.
QString writeCandidate(const QString& root, const QString& name, bool works) {
    // A working candidate hands all its arguments on to the test interpreter through exec. A
    // failing one exits with status 1 at once.
    return test::writeFile(root, name,
                           works ? "#!/bin/sh\nexec '" + test::testPython().toUtf8() + "' \"$@\"\n"
                                 : QByteArray("#!/bin/sh\nexit 1\n"),
                           true);
}

TEST_F(ResolveConnectorTest, SearchPicksTheFirstWorkingCandidateAndKeepsIt) {
    const QString notExecutable = test::writeFile(root(), QStringLiteral("plain"), "#!/bin/sh\n");
    const QString failing = writeCandidate(root(), QStringLiteral("failing"), false);
    const QString working = writeCandidate(root(), QStringLiteral("working"), true);
    // Candidates are listed in the order they are tried: a missing path, a file written without
    // the executable flag, one that exits 1, and the working one.
    ResolveConnector connector(test::bridgePaths(root(), {root() + QStringLiteral("/missing"),
                                                          notExecutable, failing, working}),
                               test::shortLimits());
    // No interpreter is known before the first search.
    EXPECT_FALSE(connector.pythonPath());

    connector.findInterpreter(QString());
    EXPECT_EQ(connector.pythonPath(), working);

    // None passes any more: the earlier choice stays.
    writeCandidate(root(), QStringLiteral("working"), false);
    connector.findInterpreter(QString());
    EXPECT_EQ(connector.pythonPath(), working);
}

// Each candidate is started once; a changed file is asked again.
TEST_F(ResolveConnectorTest, SearchAsksEachInterpreterOnceUntilItChanges) {
    const QString runs = root() + QStringLiteral("/runs");
    // Each start of the counted candidate appends one line to the runs file, so count() gives the
    // number of starts.
    const auto write = [&](const QByteArray& last) {
        return test::writeFile(root(), QStringLiteral("counted"),
                               "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\n" + last, true);
    };
    const auto count = [&] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    const QString failing = write("exit 1\n");
    const QString working = writeCandidate(root(), QStringLiteral("working"), true);
    ResolveConnector connector(test::bridgePaths(root(), {failing, working}), test::shortLimits());
    connector.findInterpreter(QString());
    connector.findInterpreter(QString());
    // The second search starts nothing again: the failing candidate's result is remembered while
    // its file is unchanged.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(connector.pythonPath(), working);

    // The new file content is longer, so it counts as changed. It now forwards to the test
    // interpreter.
    write("exec '" + test::testPython().toUtf8() + "' \"$@\"\n"); // repaired: a longer file
    connector.findInterpreter(QString());
    connector.findInterpreter(QString());
    EXPECT_EQ(count(), 2);
    // The repaired candidate comes first in the list, so it now wins over the one kept before.
    EXPECT_EQ(connector.pythonPath(), failing);
}

// An interpreter that is there but cannot start (a broken installation) is not "not found"
// alone: the failure says which one and what it said. Candidates that are simply missing are
// not mentioned.
TEST_F(ResolveConnectorTest, AnInterpreterThatIsThereButBrokenSaysWhy) {
    // The script prints a fatal error on standard error and exits 1. The expected detail is its
    // first line, prefixed by the path.
    const QString broken = test::writeFile(
        root(), QStringLiteral("broken/python3"),
        "#!/bin/sh\necho 'Fatal Python error: Failed to import encodings module' >&2\n"
        "echo 'Python runtime state: core initialized' >&2\nexit 1\n",
        true);
    // A broken start-up module: Python prints a traceback whose first line says nothing.
    const QString raising = test::writeFile(
        root(), QStringLiteral("raising/python3"),
        "#!/bin/sh\nprintf 'Traceback (most recent call last):\\n  File \"site.py\", line 73\\n"
        "    import os\\nModuleNotFoundError: No module named os\\n' >&2\nexit 1\n",
        true);
    // The process kills itself with SIGSEGV, which the detail must name as a signal rather than an
    // exit status.
    const QString crashing = test::writeFile(root(), QStringLiteral("crashing/python3"),
                                             "#!/bin/sh\nkill -SEGV $$\n", true);
    const QString silent = writeCandidate(root(), QStringLiteral("silent"), false);
    const QString lib = root() + QStringLiteral("/fusionscript.so");
    // In the first case both broken and silent fail, but only broken appears in the detail. When
    // every candidate is missing, there is no Details part at all.
    const struct {
        QStringList candidates;
        QString detail;
    } cases[] = {
        {{root() + QStringLiteral("/missing"), broken, silent},
         broken + QStringLiteral(": Fatal Python error: Failed to import encodings module")},
        {{raising}, raising + QStringLiteral(": ModuleNotFoundError: No module named os")},
        {{crashing}, crashing + QStringLiteral(": crashed with signal 11 (SIGSEGV)")},
        {{silent}, silent + QStringLiteral(": ended with exit status 1")},
        {{root() + QStringLiteral("/missing")}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.candidates.join(QLatin1Char(' ')).toStdString());
        ResolveConnector connector(test::bridgePaths(root(), c.candidates), test::shortLimits());
        const auto failure = connector.connect(lib);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), Kind::pythonNotFound);
        // A found but failing candidate adds a blank line, "Details: " and the detail after the
        // platform's not-found text.
        const QString expected =
            c.detail.isEmpty()
                ? platformWords().pythonNotFound
                : platformWords().pythonNotFound + QStringLiteral("\n\nDetails: ") + c.detail;
        EXPECT_EQ(failure->errorDescription(), expected);
    }
}

TEST_F(ResolveConnectorTest, EveryOperationFailsWithoutAnInterpreter) {
    // An empty candidate list means no interpreter can be found.
    ResolveConnector connector(test::bridgePaths(root(), {}), test::shortLimits());
    const QString lib = root() + QStringLiteral("/fusionscript.so");
    const std::function<std::optional<ResolveError>()> operations[] = {
        [&] { return connector.connect(lib); },
        [&] {
            return connector
                .captureWithHaldNode(QStringLiteral("HALD"),
                                     root() + QStringLiteral("/mireth_request.tmp"),
                                     std::chrono::milliseconds(0), lib)
                .failure;
        },
        [&] {
            return connector
                .captureWithAutoDisable(QStringLiteral("x"),
                                        root() + QStringLiteral("/mireth_request.tmp"), lib)
                .failure;
        },
        [&]() -> std::optional<ResolveError> {
            const auto result = connector.preflightScan(lib, 1);
            return result.ok() ? std::nullopt : std::optional(result.error());
        },
        [&]() -> std::optional<ResolveError> {
            const auto result = connector.exportDrx(root(), QStringLiteral("f"), lib);
            return result.ok() ? std::nullopt : std::optional(result.error());
        },
    };
    for (const auto& operation : operations) {
        const auto failure = operation();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), Kind::pythonNotFound);
        // The user-facing text must begin with this sentence for every operation.
        EXPECT_TRUE(failure->errorDescription().startsWith(QStringLiteral("Python 3 not found.")));
    }
    // The tidy-up operations report nothing, so the test only calls them and then checks the
    // connector stays disconnected.
    connector.disableNode(QStringLiteral("HALD"), lib, 1);
    connector.refreshLutList(lib);
    EXPECT_FALSE(connector.isConnected());
}

TEST_F(ResolveConnectorTest, ALibraryThatCannotLoadIsReportedAsSuch) {
    ResolveConnector connector(test::bridgePaths(root()), test::shortLimits());
    // A file that is not a shared object and a path that does not exist must both be reported as a
    // load failure, not as a missing interpreter.
    const QString broken = test::writeFile(root(), QStringLiteral("libs/Fusion/fusionscript.so"),
                                           "not a shared object");
    for (const QString& lib : {broken, root() + QStringLiteral("/nowhere/fusionscript.so")}) {
        const auto failure = connector.connect(lib);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), Kind::fusionscriptLoadFailed);
        EXPECT_TRUE(failure->errorDescription().contains(QStringLiteral("\n\nDetails: ")));
        // The payload must carry the library path the user gave.
        EXPECT_TRUE(failure->payload().contains(lib));
    }
    EXPECT_FALSE(connector.isConnected());
}

// The scripting library finds its API through the environment; inherited values are replaced.
TEST_F(ResolveConnectorTest, ProgramsSeeTheScriptingEnvironment) {
    test::ScopedEnvironment environment;
    environment.set("PYTHONPATH", "/inherited/modules");
    const QString seen = root() + QStringLiteral("/environment");
    // On import, the fake library writes the three variables to a file, one per line. Its
    // scriptapp returns None, so connect fails after the environment has been recorded.
    const QString lib = test::writeFakeLibrary(
        root(), QStringLiteral("import os\n"
                               "with open(%1, 'w') as out:\n"
                               "    for name in ('RESOLVE_SCRIPT_API', 'RESOLVE_SCRIPT_LIB', "
                               "'PYTHONPATH'):\n"
                               "        out.write(os.environ.get(name, '') + '\\n')\n"
                               "def scriptapp(name):\n"
                               "    return None\n")
                    .arg(QStringLiteral("'") + seen + QStringLiteral("'"))
                    .toUtf8());
    ResolveConnector connector(test::bridgePaths(root()), test::shortLimits());
    const auto failure = connector.connect(lib);
    environment.restore();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorDescription(),
              QStringLiteral("Resolve not running or scripting disabled"));
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected values are: RESOLVE_SCRIPT_API is root/api, RESOLVE_SCRIPT_LIB is the library
    // itself, and PYTHONPATH is root/api/Modules, in place of the inherited /inherited/modules.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), root() + QStringLiteral("/api\n") + lib +
                                                     QLatin1Char('\n') + root() +
                                                     QStringLiteral("/api/Modules\n"));
}

// Every program, run for real, says so when Resolve is not there; the tidy-up ones stay quiet.
TEST_F(ResolveConnectorTest, EveryProgramHandlesResolveNotRunning) {
    // A scriptapp that returns None is what each program must treat as Resolve not running.
    const QString lib = test::writeFakeLibrary(root(), "def scriptapp(name):\n    return None\n");
    ResolveConnector connector(test::bridgePaths(root()), test::shortLimits());
    connector.findInterpreter(QString());

    const auto notRunning = [](const std::optional<ResolveError>& failure) {
        return failure ? failure->errorDescription() : QStringLiteral("(success)");
    };
    // Only connect adds "or scripting disabled"; every capture, scan and export expects the
    // shorter text.
    EXPECT_EQ(notRunning(connector.connect(lib)),
              QStringLiteral("Resolve not running or scripting disabled"));
    EXPECT_EQ(notRunning(connector
                             .captureWithHaldNode(QStringLiteral("HALD"),
                                                  root() + QStringLiteral("/mireth_request.tmp"),
                                                  std::chrono::milliseconds(0), lib)
                             .failure),
              QStringLiteral("Resolve not running"));
    EXPECT_EQ(
        notRunning(connector
                       .captureWithAutoDisable(QStringLiteral("x"),
                                               root() + QStringLiteral("/mireth_request.tmp"), lib)
                       .failure),
        QStringLiteral("Resolve not running"));
    const auto scan = connector.preflightScan(lib, 1);
    ASSERT_FALSE(scan.ok());
    EXPECT_EQ(scan.error().errorDescription(), QStringLiteral("Resolve not running"));
    const auto drx = connector.exportDrx(root(), QStringLiteral("f"), lib);
    ASSERT_FALSE(drx.ok());
    EXPECT_EQ(drx.error().errorDescription(), QStringLiteral("Resolve not running"));
    connector.disableNode(QStringLiteral("HALD"), lib, 1);
    connector.refreshLutList(lib);
    EXPECT_FALSE(connector.isConnected());
}

// Operations run on worker threads without an event loop, several at once.
TEST_F(ResolveConnectorTest, WorksFromSeveralThreadsAtOnce) {
    // The fake Resolve reports version 19.1.4, and its project manager and current project are the
    // same object, so that connect can succeed.
    const QString lib =
        test::writeFakeLibrary(root(), "class Resolve:\n"
                                       "    def GetVersion(self): return [19, 1, 4]\n"
                                       "    def GetProjectManager(self): return self\n"
                                       "    def GetCurrentProject(self): return self\n"
                                       "def scriptapp(name):\n    return Resolve()\n");
    ResolveConnector connector(test::bridgePaths(root()), test::shortLimits());
    QSignalSpy connected(&connector, &ResolveConnector::isConnectedChanged);

    // qInstallMessageHandler takes a plain function pointer, so the lambda captures nothing and
    // counts through a static atomic instead. Every message above debug and info counts as a
    // warning.
    static QAtomicInt warnings;
    const auto previousHandler =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.ref();
        });
    // The vector is sized before the threads start, so each thread's reference to its own element
    // stays valid while all four write at once.
    std::vector<std::optional<ResolveError>> failures(4);
    std::vector<std::thread> threads;
    for (auto& failure : failures)
        threads.emplace_back([&] { failure = connector.connect(lib); });
    for (auto& thread : threads)
        thread.join();
    qInstallMessageHandler(previousHandler);

    for (const auto& failure : failures)
        EXPECT_FALSE(failure) << failure->errorDescription().toStdString();
    // The default candidates found the test interpreter.
    EXPECT_EQ(connector.pythonPath(), test::testPython());
    EXPECT_TRUE(connector.isConnected());
    // Four successful connects must change the connected state, and so emit the signal, only once.
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(warnings.loadRelaxed(), 0);
}

} // namespace
} // namespace zv
