/*
 * Starts the simulated Resolve as its own process through ResolveSimHarness and drives it with
 * real Python programs run by runPython. The walk test runs walk_operations.py against
 * walk-scene.json, then reads the harness's call log and reported state to check that every method
 * in ScriptingApi's table was reached and what the walk left changed. The other tests check what
 * the library loader sees once the process is stopped, when a second process starts on the same
 * folder, when the broken library is loaded, and when the scene cannot be read. Each test makes
 * its own harness.
 */
#include "PythonRun.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/ScriptingApi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace zv::sim {
namespace {

const QString kTestDir = QStringLiteral(ZV_RESOLVE_SIM_TEST_DIR);
const QString kWalkScene = kTestDir + QStringLiteral("/walk-scene.json");

TEST(SimProcess, AProgramWalksEveryOperationAndTheAnswersMatchTheScene) {
    const QString scenePath = kWalkScene;
    // The harness starts the process on the scene; ok() is false, with a message in error(), when
    // it could not.
    ResolveSimHarness sim(scenePath);
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const QString exports = sim.folder() + QStringLiteral("/exports");
    ASSERT_TRUE(QDir().mkpath(exports));

    // The script gets the library to load, the scene to compare its answers with, and the folder
    // to export stills into.
    const ProgramRun run = runPython(sim, {kTestDir + QStringLiteral("/walk_operations.py"),
                                           sim.libraryPath(), scenePath, exports});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("walk: ok"))) << run.out.toStdString();

    // The walk reached every operation the stand-in answers, and the log says so.
    QSet<QString> called;
    // Each log entry's call field names one method; repeated calls collapse in the set.
    for (const QJsonObject& entry : sim.calls())
        called.insert(entry.value("call").toString());
    // Every method in the table must appear, so a method added to the table fails this test until
    // the walk calls it.
    for (const QString& method : ScriptingApi::methodTable())
        EXPECT_TRUE(called.contains(method)) << method.toStdString() << " was not called";
    // scriptapp, the first call the loader makes, must be logged too.
    EXPECT_TRUE(called.contains(QStringLiteral("scriptapp")));

    // What the walk changed, as the stand-in now holds it.
    const QJsonObject state = sim.state();
    EXPECT_EQ(state.value("lutListRefreshCount").toInt(), 1);
    const QJsonObject scene = state.value("scene").toObject();
    EXPECT_EQ(scene.value("page").toString(), QStringLiteral("color"));
    const QJsonObject clip = scene.value("project")["timeline"]["clips"][1].toObject();
    EXPECT_EQ(clip.value("currentVersion").toString(), QStringLiteral("Version 1"));
    const QJsonArray versions = clip.value("versions").toArray();
    // The walk made a third, temporary version and deleted it, leaving the two the scene had.
    ASSERT_EQ(versions.size(), 2); // the temporary version is gone
    const QJsonArray layer1 = versions[0]["layers"][0].toArray();
    EXPECT_TRUE(layer1[0]["enabled"].toBool()); // switched on by the walk
    EXPECT_TRUE(layer1[1]["enabled"].toBool()); // switched off only in the deleted copy
    const QJsonObject gallery = scene.value("project")["gallery"].toObject();
    EXPECT_EQ(gallery.value("currentAlbum").toInt(), 0);
    const QJsonArray albums = gallery.value("albums").toArray();
    ASSERT_EQ(albums.size(), 3);
    EXPECT_EQ(albums[0]["stills"].toArray().size(), 2); // the scene's still and the import
    EXPECT_EQ(albums[2]["name"].toString(), QStringLiteral("Staging"));
    EXPECT_TRUE(albums[2]["stills"].toArray().isEmpty());
    // The export folder must now hold the JPEG still the walk exported.
    EXPECT_TRUE(QFile::exists(exports + QStringLiteral("/P_jpg_1.jpg")));
}

// After stop() the same program still loads the library and exits 0, but scriptapp gives None
// rather than a Resolve object.
TEST(SimProcess, ScriptappAnswersNoneOnceTheStandInIsClosed) {
    ResolveSimHarness sim(kWalkScene);
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const QString program = programWithLibrary(QStringLiteral("print(resolve)\n"));

    ProgramRun run = runPython(sim, {QStringLiteral("-c"), program, sim.libraryPath()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("<Resolve 1>"));

    sim.stop();
    run = runPython(sim, {QStringLiteral("-c"), program, sim.libraryPath()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("None"));
}

// A second stand-in started on the folder of a live one (a second demo in one checkout) neither
// takes its socket nor removes it when it ends; the first goes on answering.
TEST(SimProcess, ASecondStandInLeavesALiveOnesSocketAlone) {
    ResolveSimHarness sim(kWalkScene);
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    // The second process gets the first one's app folder, so both would use one socket.
    QProcess second;
    second.start(QStringLiteral(ZV_RESOLVE_SIM_EXECUTABLE),
                 {QStringLiteral("--scene"), kWalkScene, QStringLiteral("--app-dir"), sim.appPath(),
                  QStringLiteral("--bundle"), QStringLiteral("none"),
                  QStringLiteral("--stop-with-parent")});
    // It ends at once; one that took the socket over would run until stopped.
    const bool ended = second.waitForFinished(60000);
    // A process still running after 60 seconds is terminated so the test cannot hang; the failure
    // is reported below.
    if (!ended) {
        second.terminate();
        second.waitForFinished(10000);
    }
    EXPECT_TRUE(ended) << "a second stand-in on the same folder ends";
    // Exit code 2 and the message on stderr set this refusal apart from other failures.
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_TRUE(second.readAllStandardError().contains("another stand-in serves this socket"));

    // The first process must still answer, showing the second neither took its socket nor removed
    // it.
    const QString program = programWithLibrary(QStringLiteral("print(resolve)\n"));
    const ProgramRun run = runPython(sim, {QStringLiteral("-c"), program, sim.libraryPath()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("<Resolve 1>")) << "the first stand-in answers";
}

TEST(SimProcess, TheBrokenLibraryFailsToLoadNamingFusionscript) {
    ResolveSimHarness sim(kWalkScene);
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    // The broken library lies inside the broken app folder.
    EXPECT_TRUE(sim.brokenLibraryPath().startsWith(sim.brokenAppPath()));
    const ProgramRun run =
        runPython(sim, {QStringLiteral("-c"), programWithLibrary({}), sim.brokenLibraryPath()});
    // Loading must fail with an ImportError naming fusionscript, the module name the loader passes
    // to spec_from_file_location.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ImportError"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("fusionscript"))) << run.err.toStdString();
}

TEST(SimProcess, ASceneThatCannotBeReadIsReported) {
    // A version that is not dotted numbers must leave the harness not ok, with the reader's path
    // and message in error().
    ResolveSimHarness sim(QJsonObject{{"version", "nineteen"}});
    EXPECT_FALSE(sim.ok());
    EXPECT_TRUE(sim.error().contains(QStringLiteral("version: expected a version")))
        << sim.error().toStdString();
}

} // namespace
} // namespace zv::sim
