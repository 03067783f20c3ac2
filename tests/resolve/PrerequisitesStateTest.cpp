/*
 * Tests PrerequisitesState against fake interpreters whose probe answers, exit codes and hangs are
 * scripted, and, where one is installed, against a real Python. Each test builds PlatformPaths
 * whose candidate lists point into the fixture's temporary root, constructs the state, calls
 * runChecks and spins the event loop until both connection checks leave checking. The interpreter
 * is chosen first, then the application. The connection probe is run only once an application is
 * known; with none it is skipped, which tests confirm through connectionProbeStarted.
 * setResolveAppPath starts a connection check on its own, without runChecks.
 */
#include "app/resolve/PrerequisitesState.h"

#include "tests/QtPrinting.h"
#include "tests/resolve/FakePython.h"
#include "tests/resolve/TestPython.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace zv {
namespace {

using namespace std::chrono_literals;
using Probe = FakePython::Probe;

// Every fixture path sets scriptLibrarySuffix to this, so makeApp writes the library exactly where
// the state looks for it; only the Python-module test swaps it for a .py file.
const QString librarySuffix = QStringLiteral("/libs/Fusion/fusionscript.so");
// RealInterpreterTest skips its tests when this path is not executable.
const QString realPython = test::testPython();

class PrerequisitesStateTest : public ::testing::Test {
protected:
    // Starts from the Linux defaults and replaces only the two candidate lists and the suffix;
    // list order matters, since the state takes the first candidate that qualifies.
    PlatformPaths paths(QStringList apps, QStringList pythons) const {
        PlatformPaths p = linuxPlatformPaths();
        p.resolveAppCandidates = std::move(apps);
        p.pythonCandidates = std::move(pythons);
        p.scriptLibrarySuffix = librarySuffix;
        return p;
    }

    // An application folder, with a scripting library file holding `library` unless it is null.
    QString makeApp(const QString& name, const QByteArray& library = "not really a library") const {
        const QString app = root.path() + QLatin1Char('/') + name;
        // The Fusion folder is created even when no library is written, so an application "without
        // library" still has the folder, and the state has to look for the file itself.
        QDir().mkpath(app + QStringLiteral("/libs/Fusion"));
        // A default-constructed QByteArray is null and skips the file, while the default text, or
        // even "", writes one.
        if (!library.isNull()) {
            QFile file(app + librarySuffix);
            // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
            // returning void.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(library);
        }
        return app;
    }

    // A fake interpreter that passes the version probe.
    std::unique_ptr<FakePython> makePython(const QString& name) const {
        auto python = std::make_unique<FakePython>(root.path() + QLatin1Char('/') + name);
        // Only the version probe is scripted, so the interpreter qualifies; each test sets up the
        // connection probe's answer itself.
        python->say(Probe::version, QStringLiteral("OK:3.11.4|x86_64"));
        return python;
    }

    // The connection checks are the last to finish, so waiting on them also covers pythonFound and
    // resolveAppFound.
    static bool settled(const PrerequisitesState& state) {
        return state.resolveConnected() != PrereqStatus::checking &&
               state.scriptingWorks() != PrereqStatus::checking;
    }

    static void runAndSettle(PrerequisitesState& state) {
        state.runChecks();
        // An ASSERT inside a helper only returns from the helper, so on a timeout the test goes on
        // and its EXPECTs report the unsettled statuses.
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(state); }, 20000));
    }

    // Removed with the fixture; every application folder and fake interpreter a test makes lives
    // under it.
    QTemporaryDir root;
};

TEST_F(PrerequisitesStateTest, NewStateKnowsNothingAndStartsNothing) {
    auto python = makePython(QStringLiteral("py"));
    PrerequisitesState state(paths({makeApp(QStringLiteral("App"))}, {python->path()}));
    // The wait lets the event loop run, so a check started from the constructor by a queued call
    // would show up here as a changed status or a started probe.
    QTest::qWait(50);
    for (PrereqStatus status : {state.pythonFound(), state.resolveAppFound(),
                                state.resolveConnected(), state.scriptingWorks()})
        EXPECT_EQ(status, PrereqStatus::checking);
    EXPECT_EQ(state.pythonPath(), std::nullopt);
    EXPECT_EQ(state.pythonVersion(), std::nullopt);
    EXPECT_EQ(state.pythonArch(), std::nullopt);
    EXPECT_EQ(state.resolveAppPath(), std::nullopt);
    EXPECT_EQ(state.scriptingErrorDetail(), std::nullopt);
    EXPECT_EQ(state.resolveVersion(), std::nullopt);
    EXPECT_EQ(state.resolveVersionString(), std::nullopt);
    EXPECT_EQ(state.resolveVersionMajor(), 0);
    EXPECT_FALSE(python->connectionProbeStarted());
}

TEST_F(PrerequisitesStateTest, TakesTheFirstInterpreterThatAnswersTheVersionProbe) {
    struct Candidate {
        enum Kind { missing, notExecutable, answers, hangs } kind;
        const char* said = nullptr; // its answer after "OK:"; none when null
        int exitCode = 0;
        QByteArray printed = {}; // on standard output, where only text stands
    };
    struct Case {
        std::vector<Candidate> candidates;
        int chosen; // -1: none
        QString version;
        std::optional<QString> arch;
    };
    // First case, traced: the missing path and the file without execute permission are passed
    // over, the good answer with exit status 1 is rejected, "no version here" does not parse, and
    // a version printed only on standard output is not an answer, so index 5 is chosen with 3.11.4
    // and x86_64. Second: the hanging candidate is ended at the 3 s limit, and " 3.12.1\n" is read
    // without an architecture. Third: the only candidate that answers exits with status 1, so none
    // is chosen.
    const Case cases[] = {
        {{{Candidate::missing},
          {Candidate::notExecutable, "3.11.4|x86_64"},
          {Candidate::answers, "3.10.0|x86_64", 1},
          {Candidate::answers, "no version here"},
          // A version on standard output is no answer, even one that looks like the record.
          {Candidate::answers, nullptr, 0, "3.10.0|x86_64\n[\"said\", \"OK:3.10.0|x86_64\"]\n"},
          {Candidate::answers, "3.11.4|x86_64"}},
         5,
         QStringLiteral("3.11.4"),
         QStringLiteral("x86_64")},
        {{{Candidate::hangs}, {Candidate::answers, " 3.12.1\n"}},
         1,
         QStringLiteral("3.12.1"),
         std::nullopt},
        {{{Candidate::missing}, {Candidate::answers, "3.1|arm64", 1}}, -1, {}, std::nullopt},
    };
    // Numbers each case's folders under root, so fakes from different cases never share a path.
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(run));
        QStringList candidates;
        std::vector<std::unique_ptr<FakePython>> pythons;
        for (const Candidate& candidate : c.candidates) {
            const QString folder =
                root.path() + QStringLiteral("/run%1/py%2").arg(run).arg(candidates.size());
            if (candidate.kind == Candidate::missing) {
                // A path under a folder that is never created, so nothing exists there to run.
                candidates.append(folder + QStringLiteral("/python3"));
                continue;
            }
            auto python = std::make_unique<FakePython>(folder);
            // answer() scripts standard output and the exit status; say() puts a line on the
            // answer channel, and a candidate with no said text gives none.
            python->answer(Probe::version, candidate.printed, candidate.exitCode);
            if (candidate.said != nullptr)
                python->say(Probe::version,
                            QStringLiteral("OK:") + QString::fromUtf8(candidate.said));
            if (candidate.kind == Candidate::hangs)
                python->hang(Probe::version);
            if (candidate.kind == Candidate::notExecutable)
                QFile::setPermissions(python->path(), QFile::ReadOwner | QFile::WriteOwner);
            candidates.append(python->path());
            pythons.push_back(std::move(python));
        }
        // The 3 s limit ends the hanging candidate well inside runAndSettle's 20 s wait; with no
        // applications listed, the connection checks end up skipped.
        PrerequisitesState state(paths({}, candidates), 3s);
        runAndSettle(state);

        if (c.chosen < 0) {
            EXPECT_EQ(state.pythonFound(), PrereqStatus::fail);
            EXPECT_EQ(state.pythonPath(), std::nullopt);
            EXPECT_EQ(state.pythonVersion(), std::nullopt);
            EXPECT_EQ(state.pythonArch(), std::nullopt);
        } else {
            EXPECT_EQ(state.pythonFound(), PrereqStatus::pass);
            EXPECT_EQ(state.pythonPath(), candidates.at(c.chosen));
            EXPECT_EQ(state.pythonVersion(), c.version);
            EXPECT_EQ(state.pythonArch(), c.arch);
        }
        // No application is known, so the connection check is not tried.
        EXPECT_EQ(state.resolveAppFound(), PrereqStatus::fail);
        EXPECT_EQ(state.resolveConnected(), PrereqStatus::skip);
        EXPECT_EQ(state.scriptingWorks(), PrereqStatus::skip);
        // Not even the chosen interpreter was asked to connect.
        for (const auto& python : pythons)
            EXPECT_FALSE(python->connectionProbeStarted());
        ++run;
    }
}

// The first folder has no library file and is passed over; "Studio 20" comes before "Free" in the
// list, so it is chosen.
TEST_F(PrerequisitesStateTest, FindsTheFirstApplicationThatHoldsTheScriptingLibrary) {
    auto python = makePython(QStringLiteral("py"));
    const QString withoutLibrary = makeApp(QStringLiteral("Studio 19"), QByteArray());
    const QString studio = makeApp(QStringLiteral("Studio 20"));
    const QString free = makeApp(QStringLiteral("Free"));
    PrerequisitesState state(paths({withoutLibrary, studio, free}, {python->path()}));
    // The library loads but nothing is connected; this test checks only which application was
    // chosen.
    python->say(Probe::connection, R"(OK:{"fusionscript": true, "connected": false})");
    runAndSettle(state);

    EXPECT_EQ(state.resolveAppFound(), PrereqStatus::pass);
    EXPECT_EQ(state.resolveAppPath(), studio);
    // The probe program names the library by its full path, the chosen folder plus the suffix.
    EXPECT_TRUE(python->connectionProgram().contains(studio + librarySuffix));
}

TEST_F(PrerequisitesStateTest, APickedApplicationSurvivesARecheckThatFindsNone) {
    auto python = makePython(QStringLiteral("py"));
    python->say(Probe::connection, R"(OK:{"fusionscript": true, "connected": false})");
    // The only candidate does not exist, so resolveAppFound fails and both connection checks are
    // skipped.
    PrerequisitesState state(paths({root.path() + QStringLiteral("/nowhere")}, {python->path()}));
    runAndSettle(state);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::skip);

    const QString picked = root.path() + QStringLiteral("/Picked");
    // Picking a path passes resolveAppFound at once and starts the connection probe without
    // runChecks; the folder is never created, because the fake interpreter does not read it.
    state.setResolveAppPath(picked);
    EXPECT_EQ(state.resolveAppFound(), PrereqStatus::pass);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::checking);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(state); }, 20000));
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::pass);

    // A full re-run finds no candidate, so resolveAppFound fails, but the picked path stays and is
    // probed again, and scriptingWorks still passes.
    runAndSettle(state);
    EXPECT_EQ(state.resolveAppFound(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveAppPath(), picked);
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::pass);
    EXPECT_TRUE(python->connectionProgram().contains(picked + librarySuffix));
}

TEST_F(PrerequisitesStateTest, PublishesWhatTheConnectionProbeReports) {
    struct Case {
        const char* name;
        const char* said; // on the answer channel; none when null
        QByteArray output;
        int exitCode;
        QByteArray standardError;
        bool crash;
        PrereqStatus scripting;
        PrereqStatus connected;
        std::optional<QString> detail;
        std::optional<QList<qint64>> version;
        std::optional<QString> versionString;
    };
    const auto pass = PrereqStatus::pass;
    const auto fail = PrereqStatus::fail;
    // Traced outcomes: an object on the answer channel decides the result even with exit status 1
    // or other text on standard output. With no object there, the detail is standard output with
    // its trailing newline dropped, or the last line of standard error for a traceback, or a fixed
    // sentence for a crash or for a silent exit that names the status, 3 here.
    const Case cases[] = {
        {"connected",
         R"(OK:{"fusionscript": true, "connected": true, "version": [20, 1, 0, 5, ""],
             "version_string": "20.1.0.5", "error": null})",
         {},
         0,
         {},
         false,
         pass,
         pass,
         std::nullopt,
         QList<qint64>{20, 1, 0, 5},
         QStringLiteral("20.1.0.5")},
        {"object despite exit status",
         R"(OK:{"fusionscript": true, "connected": true})",
         {},
         1,
         {},
         false,
         pass,
         pass,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        // The library's text is never the answer, even when it looks like one.
        {"the library's text around the answer",
         R"(OK:{"fusionscript": true, "connected": true})",
         "loading\n{\"fusionscript\": false, \"connected\": false}\n",
         0,
         {},
         false,
         pass,
         pass,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"an object only on standard output",
         nullptr,
         "loading\n{\"fusionscript\": true, \"connected\": true}\n",
         0,
         {},
         false,
         fail,
         fail,
         QStringLiteral("loading\n{\"fusionscript\": true, \"connected\": true}"),
         std::nullopt,
         std::nullopt},
        {"traceback", nullptr, "", 1,
         "Traceback (most recent call last):\n  File \"<string>\", line 9, in <module>\n"
         "TypeError: not serializable\n",
         false, fail, fail, QStringLiteral("TypeError: not serializable"), std::nullopt,
         std::nullopt},
        {"crash",
         nullptr,
         "",
         0,
         {},
         true,
         fail,
         fail,
         QStringLiteral("The connection check crashed before it printed a result."),
         std::nullopt,
         std::nullopt},
        {"silent failure",
         nullptr,
         "",
         3,
         {},
         false,
         fail,
         fail,
         QStringLiteral("The connection check printed no result (exit status 3)."),
         std::nullopt,
         std::nullopt},
    };
    // One application is shared by every case; each case gets a fresh fake named after the case,
    // so their folders differ.
    const QString app = makeApp(QStringLiteral("App"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto python = makePython(QString::fromLatin1(c.name));
        python->answer(Probe::connection, c.output, c.exitCode, c.standardError);
        if (c.said)
            python->say(Probe::connection, QString::fromUtf8(c.said));
        if (c.crash)
            python->crash(Probe::connection);
        PrerequisitesState state(paths({app}, {python->path()}));
        runAndSettle(state);

        EXPECT_EQ(state.scriptingWorks(), c.scripting);
        EXPECT_EQ(state.resolveConnected(), c.connected);
        EXPECT_EQ(state.scriptingErrorDetail(), c.detail);
        EXPECT_EQ(state.resolveVersion(), c.version);
        // The major version is the first element reported, so {20, 1, 0, 5} gives 20, and no
        // version gives 0.
        EXPECT_EQ(state.resolveVersionMajor(), c.version ? c.version->first() : 0);
        EXPECT_EQ(state.resolveVersionString(), c.versionString);
    }
}

TEST_F(PrerequisitesStateTest, AVersionIsKeptUntilAnotherIsReported) {
    auto python = makePython(QStringLiteral("py"));
    PrerequisitesState state(paths({makeApp(QStringLiteral("App"))}, {python->path()}));
    // The first run records 19.0.3, together with an error detail.
    python->say(Probe::connection, R"(OK:{"fusionscript": true, "connected": true,
        "version": [19, 0, 3], "version_string": "19.0.3", "error": "slow answer"})");
    runAndSettle(state);
    EXPECT_EQ(state.resolveVersionMajor(), 19);

    // ["x", true] holds no numbers and null holds none, so neither run replaces 19.0.3 or its
    // string, while the null error still replaces the detail.
    for (const QByteArray& version : {QByteArray(R"(["x", true])"), QByteArray("null")}) {
        python->say(Probe::connection,
                    R"(OK:{"fusionscript": true, "connected": true, "version": )" +
                        QString::fromLatin1(version) +
                        R"(, "version_string": null, "error": null})");
        runAndSettle(state);
        EXPECT_EQ(state.resolveVersion(), (QList<qint64>{19, 0, 3}));
        EXPECT_EQ(state.resolveVersionMajor(), 19);
        EXPECT_EQ(state.resolveVersionString(), QStringLiteral("19.0.3"));
        EXPECT_EQ(state.scriptingErrorDetail(), std::nullopt) << "null clears the earlier detail";
    }
}

TEST_F(PrerequisitesStateTest, AHangingProbeIsEndedAtItsLimitWhileTheEventLoopRuns) {
    auto python = makePython(QStringLiteral("py"));
    python->hang(Probe::connection);
    PrerequisitesState state(paths({makeApp(QStringLiteral("App"))}, {python->path()}), 3s);
    bool loopRan = false;
    // Fires 50 ms in, while the fake still hangs; if the probe blocked the event loop, the timer
    // could only fire after settling, and loopRan would stay false.
    QTimer::singleShot(50, [&] { loopRan = !settled(state); });
    runAndSettle(state);

    EXPECT_TRUE(loopRan) << "the event loop must run while the probe waits";
    // Even on a timeout, scriptingWorks passes while only resolveConnected fails, and the detail
    // is the state's own timeout text.
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::pass);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    EXPECT_EQ(state.scriptingErrorDetail(), PrerequisitesState::timeoutDetail);
}

TEST_F(PrerequisitesStateTest, AProbeThatCannotStartFailsBothChecks) {
    auto python = makePython(QStringLiteral("py"));
    // The fake's file is gone once the version probe is over, so the connection probe cannot be
    // started at all.
    python->vanishAfterVersionProbe();
    PrerequisitesState state(paths({makeApp(QStringLiteral("App"))}, {python->path()}));
    runAndSettle(state);
    EXPECT_EQ(state.pythonFound(), PrereqStatus::pass);
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    // A probe that never started leaves no detail, unlike the crash and silent-exit cases.
    EXPECT_EQ(state.scriptingErrorDetail(), std::nullopt);
}

TEST_F(PrerequisitesStateTest, GoingAwayMidProbeEndsTheProbeQuietly) {
    auto python = makePython(QStringLiteral("py"));
    python->hang(Probe::connection);
    auto state = std::make_unique<PrerequisitesState>(
        paths({makeApp(QStringLiteral("App"))}, {python->path()}));
    int changes = 0;
    QObject::connect(state.get(), &PrerequisitesState::changed, [&] { ++changes; });
    state->runChecks();
    // Waits until the fake reports that the probe is running, so the state is destroyed in the
    // middle of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return python->connectionProbeStarted(); }, 20000));
    const int changesBefore = changes;
    state.reset();
    // Gives any late signal or callback from the ended probe time to arrive before the count is
    // compared.
    QTest::qWait(100);
    EXPECT_EQ(changes, changesBefore);
}

class RealInterpreterTest : public PrerequisitesStateTest {
protected:
    void SetUp() override {
        if (!QFileInfo(realPython).isExecutable())
            GTEST_SKIP() << "no " << realPython.toStdString();
    }
};

TEST_F(RealInterpreterTest, AMissingLibraryIsReportedWithItsExactPath) {
    // No applications are listed, so the first run only gets the real interpreter's version and
    // architecture.
    PrerequisitesState state(paths({}, {realPython}));
    runAndSettle(state);
    ASSERT_EQ(state.pythonFound(), PrereqStatus::pass);
    EXPECT_TRUE(state.pythonVersion()->startsWith(QLatin1String("3.")));
    EXPECT_TRUE(state.pythonArch());

    // A path no literal may be ended by.
    const QString picked = root.path() + QStringLiteral("/Editor's \"Apps\"\\x\ny");
    state.setResolveAppPath(picked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(state); }, 20000));
    EXPECT_EQ(state.resolveAppFound(), PrereqStatus::pass);
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    EXPECT_EQ(state.scriptingErrorDetail(),
              QStringLiteral("File not found: ") + picked + librarySuffix);
}

TEST_F(RealInterpreterTest, ALibraryPythonCannotLoadIsAnImportError) {
    // The library file holds the bytes "garbage", which the real interpreter fails to import.
    PrerequisitesState state(paths({makeApp(QStringLiteral("App"), "garbage")}, {realPython}));
    runAndSettle(state);
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    ASSERT_TRUE(state.scriptingErrorDetail());
    EXPECT_TRUE(state.scriptingErrorDetail()->startsWith(QLatin1String("ImportError: ")))
        << state.scriptingErrorDetail()->toStdString();
}

// The probe program itself, run by Python against scripting modules written in Python (loaded the
// same way, by path, when the file name says so).
TEST_F(RealInterpreterTest, TheProbeProgramReportsWhatTheLibraryAnswers) {
    struct Case {
        const char* name;
        const char* module;
        PrereqStatus scripting;
        PrereqStatus connected;
        std::optional<QString> detail;
        std::optional<QList<qint64>> version;
        std::optional<QString> versionString;
    };
    const auto pass = PrereqStatus::pass;
    const auto fail = PrereqStatus::fail;
    // Traced outcomes: a lone 19 from GetVersion becomes {19}; a scriptapp that returns None loads
    // the library but does not connect; a raising GetVersion still connects, with the error as
    // detail; an import that raises fails both checks with its message.
    const Case cases[] = {
        {"running", R"PY(
class App:
    def GetVersion(self): return [20, 1, 0, 5, ""]
    def GetVersionString(self): return "20.1.0.5"
def scriptapp(name): return App() if name == "Resolve" else None
)PY",
         pass, pass, std::nullopt, QList<qint64>{20, 1, 0, 5}, QStringLiteral("20.1.0.5")},
        {"one number", R"PY(
class App:
    def GetVersion(self): return 19
    def GetVersionString(self): return "19"
def scriptapp(name): return App()
)PY",
         pass, pass, std::nullopt, QList<qint64>{19}, QStringLiteral("19")},
        {"not running", "def scriptapp(name): return None\n", pass, fail, std::nullopt,
         std::nullopt, std::nullopt},
        {"failing call", R"PY(
class App:
    def GetVersion(self): raise RuntimeError("scripting is off")
def scriptapp(name): return App()
)PY",
         pass, pass, QStringLiteral("RuntimeError: scripting is off"), std::nullopt, std::nullopt},
        {"import failure", "raise ImportError('needs arm64')\n", fail, fail,
         QStringLiteral("ImportError: needs arm64"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null library skips the .so file; the case's Python module is written next to it
        // instead.
        const QString app = makeApp(QString::fromLatin1(c.name), QByteArray());
        QFile module(app + QStringLiteral("/libs/Fusion/fusionscript.py"));
        ASSERT_TRUE(module.open(QIODevice::WriteOnly));
        module.write(c.module);
        module.close();
        PlatformPaths p = paths({app}, {realPython});
        // Points the state at the .py module, which the probe loads by path because of the file
        // name.
        p.scriptLibrarySuffix = QStringLiteral("/libs/Fusion/fusionscript.py");
        PrerequisitesState state(p);
        runAndSettle(state);

        EXPECT_EQ(state.scriptingWorks(), c.scripting);
        EXPECT_EQ(state.resolveConnected(), c.connected);
        EXPECT_EQ(state.scriptingErrorDetail(), c.detail);
        EXPECT_EQ(state.resolveVersion(), c.version);
        EXPECT_EQ(state.resolveVersionString(), c.versionString);
    }
}

} // namespace
} // namespace zv
