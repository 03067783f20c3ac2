#include "app/resolve/PrerequisitesState.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "tests/QtPrinting.h"
#include "tests/ScopedEnvironment.h"
#include "tests/resolve/TestPython.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The checks as the wizard runs them, with the system's interpreter and the real connection probe,
// against a stand-in for the colour application.
namespace zv {
namespace {

using sim::ResolveSimHarness;
using namespace std::chrono_literals;

// Probes against a stand-in are quick; the limit is for one that hangs, with room for a machine
// running several suites at once. The waits for the checks allow a little more.
constexpr auto kProbeLimit = 60s;
constexpr int kSettleLimitMs = 200000;

bool settled(const PrerequisitesState& state) {
    return state.resolveConnected() != PrereqStatus::checking &&
           state.scriptingWorks() != PrereqStatus::checking;
}

// The checks with the stand-in's application as the only one installed (after a folder that is
// not there) and the interpreter tests run programs with.
PlatformPaths pathsFor(const ResolveSimHarness& sim) {
    PlatformPaths paths = linuxPlatformPaths();
    paths.resolveAppCandidates = {sim.folder() + QStringLiteral("/not-installed"), sim.appPath()};
    paths.pythonCandidates = {ResolveSimHarness::pythonPath()};
    return paths;
}

void runAndSettle(PrerequisitesState& state) {
    state.runChecks();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(state); }, kSettleLimitMs));
}

bool calledGetVersion(const ResolveSimHarness& sim) {
    for (const QJsonObject& call : sim.calls())
        if (call.value(QLatin1String("call")).toString() == QLatin1String("Resolve.GetVersion"))
            return true;
    return false;
}

TEST(PrerequisitesAgainstSimTest, ARunningApplicationReportsItsVersion) {
    struct Case {
        const char* name;
        QJsonObject scene;
        std::optional<QList<qint64>> version;
        qint64 major;
        std::optional<QString> versionString;
        std::optional<QString> detail;
    };
    const Case cases[] = {
        {"20.2.0", {{"version", "20.2.0"}}, QList<qint64>{20, 2, 0, 0}, 20, "20.2.0", {}},
        {"19.1.3", {{"version", "19.1.3"}}, QList<qint64>{19, 1, 3, 0}, 19, "19.1.3", {}},
        // Too old to capture with, but these checks only report what is there.
        {"18.6.4", {{"version", "18.6.4"}}, QList<qint64>{18, 6, 4, 0}, 18, "18.6.4", {}},
        {"no version", {{"version", QJsonValue::Null}}, std::nullopt, 0, "", {}},
        {"GetVersion raises",
         {{"version", "20.2.0"}, {"raising", QJsonArray{"Resolve.GetVersion"}}},
         std::nullopt,
         0,
         std::nullopt,
         QStringLiteral("RuntimeError: Resolve.GetVersion failed (the scene makes it raise)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResolveSimHarness sim(c.scene);
        ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
        PrerequisitesState state(pathsFor(sim), kProbeLimit);
        runAndSettle(state);

        EXPECT_EQ(state.pythonFound(), PrereqStatus::pass);
        EXPECT_EQ(state.pythonPath(), ResolveSimHarness::pythonPath());
        EXPECT_EQ(state.resolveAppFound(), PrereqStatus::pass);
        EXPECT_EQ(state.resolveAppPath(), sim.appPath());
        EXPECT_EQ(state.scriptingWorks(), PrereqStatus::pass);
        EXPECT_EQ(state.resolveConnected(), PrereqStatus::pass);
        EXPECT_EQ(state.scriptingErrorDetail(), c.detail);
        EXPECT_EQ(state.resolveVersion(), c.version);
        EXPECT_EQ(state.resolveVersionMajor(), c.major);
        EXPECT_EQ(state.resolveVersionString(), c.versionString);
        EXPECT_TRUE(calledGetVersion(sim)) << "the probe must have asked the stand-in";
    }
}

TEST(PrerequisitesAgainstSimTest, AClosedApplicationLeavesTheLibraryWorkingAndTheVersionKnown) {
    ResolveSimHarness sim(QJsonObject{{"version", "20.2.0"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    PrerequisitesState state(pathsFor(sim), kProbeLimit);
    runAndSettle(state);
    ASSERT_EQ(state.resolveConnected(), PrereqStatus::pass);

    sim.stop();
    runAndSettle(state);
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::pass);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    EXPECT_EQ(state.scriptingErrorDetail(), std::nullopt);
    // Only a later report replaces what an earlier run found.
    EXPECT_EQ(state.resolveVersion(), (QList<qint64>{20, 2, 0, 0}));
    EXPECT_EQ(state.resolveVersionMajor(), 20);
    EXPECT_EQ(state.resolveVersionString(), QStringLiteral("20.2.0"));
}

TEST(PrerequisitesAgainstSimTest, ALibraryThatCannotBeUsedFailsBothConnectionChecks) {
    ResolveSimHarness sim(QJsonObject{{"version", "20.2.0"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const PlatformPaths paths = pathsFor(sim);
    PrerequisitesState state(paths, kProbeLimit);
    runAndSettle(state);
    ASSERT_EQ(state.resolveConnected(), PrereqStatus::pass);

    // The library went missing: no application qualifies any more, but the one found before is
    // still probed, and the probe names the file it looked for.
    ASSERT_TRUE(QFile::remove(sim.libraryPath()));
    runAndSettle(state);
    EXPECT_EQ(state.resolveAppFound(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveAppPath(), sim.appPath());
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    EXPECT_EQ(state.scriptingErrorDetail(),
              QStringLiteral("File not found: ") + sim.appPath() + paths.scriptLibrarySuffix);

    // A library Python cannot load; the wizard recognises the prefix.
    state.setResolveAppPath(sim.brokenAppPath());
    EXPECT_EQ(state.resolveAppFound(), PrereqStatus::pass);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(state); }, kSettleLimitMs));
    EXPECT_EQ(state.scriptingWorks(), PrereqStatus::fail);
    EXPECT_EQ(state.resolveConnected(), PrereqStatus::fail);
    ASSERT_TRUE(state.scriptingErrorDetail());
    EXPECT_TRUE(state.scriptingErrorDetail()->startsWith(QLatin1String("ImportError: ")) &&
                state.scriptingErrorDetail()->contains(QLatin1String("fusionscript")))
        << state.scriptingErrorDetail()->toStdString();
    EXPECT_EQ(state.resolveVersionMajor(), 20);
}

// The probes reach every Python from 3.6 as the bridge's programs do: in the C locale, with the
// application (so the library) in a non-ASCII folder, and whatever PYTHON* variables the user's
// environment holds (Python 3.6 stops at start-up on a PYTHONMALLOC it does not know, even in
// isolated mode).
TEST(PrerequisitesAgainstSimTest, EveryPythonPassesInTheCLocaleWhateverTheEnvironmentHolds) {
    for (const QString& python : test::testPythons()) {
        SCOPED_TRACE(python.toStdString());
        test::ScopedEnvironment environment;
        QTemporaryDir temp(QStringLiteral("/tmp/zv-Z\u00e9lo \u2713-XXXXXX"));
        ASSERT_TRUE(temp.isValid());
        environment.set("TMPDIR", QFile::encodeName(temp.path()).toStdString());
        environment.set("LC_ALL", "C");
        environment.set("PYTHONMALLOC", "nonsense");
        environment.set("PYTHONHOME", "/nonexistent");
        environment.set("PYTHONIOENCODING", "ascii:strict");
        ResolveSimHarness sim(QJsonObject{{"version", "20.2.0"}});
        ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
        PlatformPaths paths = pathsFor(sim);
        paths.pythonCandidates = {python};
        PrerequisitesState state(paths, kProbeLimit);
        runAndSettle(state);
        EXPECT_EQ(state.pythonFound(), PrereqStatus::pass);
        EXPECT_EQ(state.scriptingWorks(), PrereqStatus::pass);
        EXPECT_EQ(state.resolveConnected(), PrereqStatus::pass);
        EXPECT_EQ(state.scriptingErrorDetail(), std::nullopt);

        // A missing library is named as the user knows it.
        ASSERT_TRUE(QFile::remove(sim.libraryPath()));
        runAndSettle(state);
        EXPECT_EQ(state.scriptingErrorDetail(),
                  QStringLiteral("File not found: ") + sim.libraryPath());
    }
}

} // namespace
} // namespace zv
