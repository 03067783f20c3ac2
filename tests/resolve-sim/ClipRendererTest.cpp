/*
 * Tests ClipRenderer by reading small JSON scenes with readScene, rendering them and checking the
 * result's rendered flag, its pixels and its problems list. RecordingPlugins logs the name of each
 * plug-in node it runs and adds 0.1 to red, so the order of nodes and the number that ran can both
 * be read back. UnavailablePluginRenderer is used where no plug-in node should run. The last test
 * checks gaussianBlur on its own.
 */
#include "testing/resolve-sim/ClipRenderer.h"

#include "testing/resolve-sim/SceneReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv::sim {
namespace {

// Records which plug-in nodes ran, by their "name" parameter, and adds 0.1 to red.
class RecordingPlugins final : public PluginNodeRenderer {
public:
    // Node names in the order render was called; tests join them to compare the whole sequence at
    // once.
    QStringList ran;
    QString render(int, const QString&, const QVariantMap& params, const Image& source,
                   Image& output) override {
        // The name comes from the node's ofx object as pluginNode writes it; a missing key gives
        // an invalid QVariant and so an empty string.
        ran << params.value(QStringLiteral("name")).toString();
        // Copying the source keeps its size and its other channels, so each node's +0.1 builds on
        // the last: five nodes take black to 0.5.
        output = source;
        for (int y = 0; y < output.height; ++y)
            for (int x = 0; x < output.width; ++x)
                output.pixel(x, y)[0] += 0.1f;
        // An empty string means no problem, which is why result.problems stays empty in the order
        // test.
        return {};
    }
};

// A scene that fails to read records a failure with the reader's error but still returns an empty
// SimScene, so the test runs on and fails on its own checks.
SimScene sceneFrom(const QString& json, const QString& folder = QString()) {
    const SceneReadResult result = readScene(json.toUtf8(), folder, QStringLiteral("test"));
    EXPECT_TRUE(result.scene) << result.error.toStdString();
    return result.scene ? *result.scene : SimScene{};
}

// The name is inserted unescaped, so names passed here must hold no quotes or backslashes.
QString pluginNode(const char* name, bool enabled = true) {
    return QStringLiteral(R"({"enabled": %1, "ofx": {"name": "%2"}})")
        .arg(enabled ? QStringLiteral("true") : QStringLiteral("false"), QLatin1String(name));
}

// Clip 1 is current, so clip 0's node must not run; the order expected is group pre-clip, the
// clip's layers in turn skipping the disabled node, group post-clip, then the timeline graph.
TEST(ClipRenderer, RunsEnabledNodesInResolvesOrder) {
    const QString json = QStringLiteral(R"({"project": {
        "groups": [{"name": "G", "preClip": [%1], "postClip": [%2]}],
        "timeline": {"graph": [%3], "currentItem": 1, "clips": [
            {"layers": [[%4]]},
            {"group": "G", "source": {"width": 4, "height": 2, "colour": [0, 0, 0]},
             "layers": [[%5, %6], [%7]]}]}}})")
                             .arg(pluginNode("pre"), pluginNode("post"), pluginNode("timeline"),
                                  pluginNode("other clip"), pluginNode("L1 first"),
                                  pluginNode("L1 off", false), pluginNode("L2"));
    RecordingPlugins plugins;
    ClipRenderer renderer(plugins);
    const RenderResult result = renderer.render(sceneFrom(json));
    ASSERT_TRUE(result.rendered);
    EXPECT_EQ(plugins.ran.join(", ").toStdString(), "pre, L1 first, L2, post, timeline");
    // Pixel (3, 1) is the far corner of the 4×2 source; had the disabled node run, red would be
    // 0.6.
    EXPECT_NEAR(result.image.pixel(3, 1)[0], 0.5f, 1e-6f); // five nodes, each adding 0.1
    EXPECT_TRUE(result.problems.isEmpty());
}

// An empty clip list and a null project both read as scenes but give rendered == false.
TEST(ClipRenderer, NothingToRenderWithoutAClip) {
    RecordingPlugins plugins;
    ClipRenderer renderer(plugins);
    EXPECT_FALSE(
        renderer.render(sceneFrom(R"({"project": {"timeline": {"clips": []}}})")).rendered);
    EXPECT_FALSE(renderer.render(sceneFrom(R"({"project": null})")).rendered);
}

// A LUT that sends (r, g, b) to (g, b, r) is linear, so any interpolation reproduces it exactly;
// a CDL slope then doubles it.
TEST(ClipRenderer, AppliesLutThenCdl) {
    QTemporaryDir folder;
    QFile cube(folder.filePath(QStringLiteral("swap.cube")));
    ASSERT_TRUE(cube.open(QIODevice::WriteOnly));
    // A size-2 cube lists 8 entries with red changing fastest, then green, then blue; writing (g,
    // b, r) for each makes the LUT rotate the channels.
    cube.write("LUT_3D_SIZE 2\n");
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                cube.write(QStringLiteral("%1 %2 %3\n").arg(g).arg(b).arg(r).toLatin1());
    // Closing flushes the file before the reader looks for swap.cube in the folder.
    cube.close();
    const QString json = QStringLiteral(R"({"project": {"timeline": {"clips": [{
        "source": {"width": 2, "height": 2, "colour": [0.2, 0.3, 0.4]},
        "layers": [[{"lut": "swap.cube"}, {"cdl": {"slope": [2, 2, 2]}}, {"enabled": false,
                    "cdl": {"offset": [0.5, 0.5, 0.5]}}]]}]}}})");
    UnavailablePluginRenderer plugins;
    ClipRenderer renderer(plugins);
    // The folder lets the relative LUT name resolve; there are no plug-in nodes, so the
    // unavailable renderer is never asked.
    const RenderResult result = renderer.render(sceneFrom(json, folder.path()));
    ASSERT_TRUE(result.rendered);
    const float* p = result.image.pixel(1, 1);
    // (0.2, 0.3, 0.4) through the LUT is (0.3, 0.4, 0.2), and slope 2 gives (0.6, 0.8, 0.4); the
    // disabled offset of 0.5 must not be added.
    EXPECT_NEAR(p[0], 0.6f, 1e-5f);
    EXPECT_NEAR(p[1], 0.8f, 1e-5f);
    EXPECT_NEAR(p[2], 0.4f, 1e-5f);
    // Neither the LUT nor the CDL touches alpha.
    EXPECT_EQ(p[3], 1.0f);
}

// An ofx node with no bundle leaves the picture as it was (green still 0.3) and adds one problem
// naming clip, layer and node, counted from 1.
TEST(ClipRenderer, PluginNodesWithoutABundlePassThroughAndSaySo) {
    UnavailablePluginRenderer plugins;
    ClipRenderer renderer(plugins);
    const RenderResult result = renderer.render(sceneFrom(R"({"project": {"timeline": {"clips": [{
        "source": {"width": 2, "height": 2, "colour": [0.2, 0.3, 0.4]},
        "layers": [[{"label": "HALD", "ofx": {"mode": 0}}]]}]}}})"));
    EXPECT_NEAR(result.image.pixel(0, 0)[1], 0.3f, 1e-6f);
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_TRUE(result.problems[0].startsWith(QStringLiteral("Clip L1 node 1: ")));
    EXPECT_TRUE(result.problems[0].contains(QStringLiteral("without a plug-in bundle")));
}

// A blur spreads a lone bright pixel to its neighbours evenly and loses no light.
TEST(ClipRenderer, BlurSpreadsAndKeepsTotal) {
    // A 9×9 image leaves a border around the centre so little spreads past the edges, hence a
    // tolerance of 1e-3 on the total.
    Image image(9, 9);
    image.pixel(4, 4)[0] = 1.0f;
    gaussianBlur(image, 1.0);
    float total = 0.0f;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            total += image.pixel(x, y)[0];
    EXPECT_NEAR(total, 1.0f, 1e-3f);
    EXPECT_LT(image.pixel(4, 4)[0], 0.5f);
    EXPECT_GT(image.pixel(3, 4)[0], 0.05f);
    // Equal values to the left and below show the spread is the same along both axes.
    EXPECT_FLOAT_EQ(image.pixel(3, 4)[0], image.pixel(4, 5)[0]);
    // Only red was lit, so green staying zero shows channels are blurred apart.
    EXPECT_FLOAT_EQ(image.pixel(4, 4)[1], 0.0f);
}

} // namespace
} // namespace zv::sim
