// Captures through the stand-in with the real plug-in: the HALD Generator draws its pattern, and a
// request waiting while its node is switched on comes back as the scene's grade.

#include "PythonRun.h"
#include "common/CaptureFiles.h"
#include "testing/cubefile/CubeFile.h"
#include "testing/resolve-sim/GradeNodeRenderer.h"
#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

namespace zv::sim {
namespace {

const char* const kNoPlugins = "this build renders no plug-in nodes (no OFX host or bundle)";

// Switches on the node labelled HALD in the current clip's first layer, as the application's
// capture program does.
const QString kEnableHald = QStringLiteral(
    "timeline = resolve.GetProjectManager().GetCurrentProject().GetCurrentTimeline()\n"
    "clip = timeline.GetCurrentVideoItem() or timeline.GetItemListInTrack('video', 1)[0]\n"
    "graph = clip.GetNodeGraph(1)\n"
    "for i in range(1, graph.GetNumNodes() + 1):\n"
    "    if graph.GetNodeLabel(i) == 'HALD':\n"
    "        print('OK:ENABLED:%d' % i if graph.SetNodeEnabled(i, True) else 'ERROR:refused')\n"
    "        break\n");

// The identity colour of frame-fit cell i for N points per axis, red fastest.
std::array<float, 3> latticeColour(int i, int n) {
    const auto scale = static_cast<float>(n - 1);
    return {static_cast<float>(i % n) / scale, static_cast<float>(i / n % n) / scale,
            static_cast<float>(i / (n * n)) / scale};
}

TEST(CaptureThroughSim, TheHaldGeneratorDrawsItsPatternAtTheFramesOrigin) {
    if (!ResolveSimHarness::rendersPluginNodes())
        GTEST_SKIP() << kNoPlugins;
    // 320 x 180 with the default 33 preset: a frame-fit grid of 253 x 143 cells.
    ResolveSimHarness sim(QJsonObject{
        {"project",
         QJsonObject{
             {"timeline",
              QJsonObject{
                  {"currentItem", 0},
                  {"clips", QJsonArray{QJsonObject{
                                {"source", QJsonObject{{"width", 320}, {"height", 180}}},
                                {"layers", QJsonArray{QJsonArray{QJsonObject{
                                               {"label", "HALD"},
                                               {"enabled", false},
                                               {"ofx", QJsonObject{{"mode", 0}}}}}}}}}}}}}}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const ProgramRun run =
        runPython(sim, {QStringLiteral("-c"), programWithLibrary(kEnableHald), sim.libraryPath()});
    ASSERT_TRUE(run.out.startsWith(QStringLiteral("OK:ENABLED:1"))) << run.err.toStdString();

    // The node ran through the real bundle: nothing went wrong and its status is readable.
    const QJsonObject state = sim.state();
    EXPECT_TRUE(state.value("renderProblems").toArray().isEmpty())
        << QJsonDocument(state.value("renderProblems").toArray()).toJson().toStdString();
    const QJsonArray nodes = state.value("pluginNodes").toArray();
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_FALSE(nodes[0]["status"].toString().isEmpty());

    const int columns = 253;
    for (int cell : {0, 1, 34, 1090, 33 * 33 * 33 - 1}) {
        const auto p = sim.pixel(cell % columns, cell / columns);
        ASSERT_TRUE(p);
        const auto expected = latticeColour(cell, 33);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR((*p)[c], expected[c], 1e-6f) << "cell " << cell << " channel " << c;
    }
    const auto outside = sim.pixel(300, 10); // beyond the pattern: the source gradient
    ASSERT_TRUE(outside);
    EXPECT_NEAR((*outside)[0], 300.0f / 319.0f, 1e-6f);
    EXPECT_NEAR((*outside)[1], 10.0f / 179.0f, 1e-6f);
}

TEST(CaptureThroughSim, EnablingTheHaldNodeWithARequestWaitingWritesTheScenesGrade) {
    if (!ResolveSimHarness::rendersPluginNodes())
        GTEST_SKIP() << kNoPlugins;
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const QString output = sim.folder() + QStringLiteral("/captured.cube");
    const QString request =
        sim.tempFolder() + QLatin1Char('/') + QString::fromLatin1(zv::kRequestFileName.data());
    {
        QFile file(request);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("OUTPUT_PATH=" + output + "\nLUT_QUALITY=33").toUtf8());
    }
    const ProgramRun run =
        runPython(sim, {QStringLiteral("-c"), programWithLibrary(kEnableHald), sim.libraryPath()});
    ASSERT_TRUE(run.out.startsWith(QStringLiteral("OK:ENABLED:1"))) << run.err.toStdString();

    QElapsedTimer waited;
    waited.start();
    while (QFile::exists(request) && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_FALSE(QFile::exists(request)) << "the request was left waiting";

    const test::CubeFile cube = test::CubeFile::read(output.toStdString());
    ASSERT_TRUE(cube.ok()) << cube.error;
    ASSERT_EQ(cube.size, 33);
    ASSERT_EQ(cube.entries.size(), 33u * 33u * 33u);
    // The scene's grade at every lattice point, through the same LUT node the stand-in renders.
    Image lattice(static_cast<int>(cube.entries.size()), 1);
    for (int i = 0; i < lattice.width; ++i) {
        const auto colour = latticeColour(i, 33);
        std::copy(colour.begin(), colour.end(), lattice.pixel(i, 0));
    }
    NodeEffect grade;
    grade.kind = NodeEffect::Kind::Lut;
    grade.lutPath = ResolveSimHarness::demoFolder() + QStringLiteral("/warm-grade.cube");
    GradeNodeRenderer renderer;
    ASSERT_TRUE(renderer.apply(grade, lattice).isEmpty());
    for (int i = 0; i < lattice.width; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(cube.entries[i][c], lattice.pixel(i, 0)[c], 1e-5f)
                << "entry " << i << " channel " << c;
}

} // namespace
} // namespace zv::sim
