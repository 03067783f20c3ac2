// The preflight scan program against the stand-in.

#include "BridgeTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace zv {
namespace {

using test::SimBridge;

QList<PreflightWarning> scan(SimBridge& bridge, int graphType = 1) {
    const auto result = bridge.connector.preflightScan(bridge.lib(), graphType);
    EXPECT_TRUE(result.ok()) << result.error().errorDescription().toStdString();
    return result.ok() ? result.value() : QList<PreflightWarning>{};
}

// Only what lies between the HALD Generator and the LUT Generator is looked at.
TEST(PreflightScanSim, LooksBetweenThePluginNodes) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"]},
                               {"label": "Soft", "tools": ["Blur"]},
                               {"label": "LUT", "tools": ["OFX: Zelo Vantis"]},
                               {"label": "After", "tools": ["Film Grain"]}]]}]}}})");
    EXPECT_EQ(scan(bridge),
              QList<PreflightWarning>({{"blocklist", "Blur", "Clip L1 node 2", "Soft"}}));
}

// With a single plug-in node every node of every graph is looked at, each flagged tool giving an
// entry of its own; the lists compare exactly.
TEST(PreflightScanSim, ClassifiesEveryToolWithOnePluginNode) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {
        "groups": [{"name": "Look", "preClip": [{"label": "Pre", "tools": ["OFX: Lens Blur Pro"]}],
                    "postClip": [{"label": "Post", "tools": ["Custom Curves"]}]}],
        "timeline": {"currentItem": 0, "graph": [{"label": "T", "tools": ["Sharpen"]}],
        "clips": [{"group": "Look", "layers": [[
            {"label": "W", "tools": ["Color Warper", "blur"]},
            {"label": "HALD", "tools": ["OFX: Zelo Vantis"]},
            {"tools": ["OFX: Gaussian Blur", "OFX: Glow"]},
            {"label": "Soft", "tools": ["Mist"]}]]}]}}})");
    EXPECT_EQ(scan(bridge), QList<PreflightWarning>({
                                {"heuristic", "OFX: Lens Blur Pro", "Pre-Clip node 1", "Pre"},
                                {"heuristic", "blur", "Clip L1 node 1", "W"},
                                {"blocklist", "OFX: Gaussian Blur", "Clip L1 node 3", ""},
                                {"blocklist", "OFX: Glow", "Clip L1 node 3", ""},
                                {"blocklist", "Mist", "Clip L1 node 4", "Soft"},
                                {"blocklist", "Sharpen", "Timeline node 1", "T"},
                            }));
}

// Below version 20 the labels of the one graph the setting names are looked at instead.
TEST(PreflightScanSim, BelowVersion20ChecksTheLabelsOfTheChosenGraph) {
    SimBridge bridge(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "graph": [{"label": "Glow"}],
        "clips": [{"layers": [[{"label": "Henry NR"}, {"label": "Soft Blur + Grain"},
                               {"label": "Clean"}, {}]]}]}}})");
    EXPECT_EQ(
        scan(bridge, 1),
        QList<PreflightWarning>({{"legacy", "Henry NR", "node 1", "Henry NR"},
                                 {"legacy", "Soft Blur + Grain", "node 2", "Soft Blur + Grain"}}));
    EXPECT_EQ(scan(bridge, 4), QList<PreflightWarning>({{"legacy", "Glow", "node 1", "Glow"}}));
    EXPECT_TRUE(scan(bridge, 2).isEmpty()); // the clip has no colour group
    EXPECT_TRUE(scan(bridge, 9).isEmpty());
}

// A label is the project's text: one holding a line break and what reads as an outcome is reported
// as a label, with blanks for the breaks, and never read as the scan's outcome.
TEST(PreflightScanSim, ALabelCannotFormAnOutcomeLine) {
    SimBridge tools(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"]},
                               {"label": "Soft\nOK:CLEAN", "tools": ["Blur"]},
                               {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})");
    EXPECT_EQ(scan(tools),
              QList<PreflightWarning>({{"blocklist", "Blur", "Clip L1 node 2", "Soft OK:CLEAN"}}));

    SimBridge labels(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Blur\r\nOK:CLEAN"}]]}]}}})");
    EXPECT_EQ(scan(labels),
              QList<PreflightWarning>({{"legacy", "Blur  OK:CLEAN", "node 1", "Blur  OK:CLEAN"}}));
}

// Labels and tool names are the project's text: the separators of the findings ("|" between
// fields, ";;" between entries) stand in as look-alikes, so every flagged node or tool gives
// exactly one entry with its own tier, and a label never hides a finding or makes one up.
TEST(PreflightScanSim, NamesCannotBreakTheEntries) {
    const QString bar = QStringLiteral("\u00a6");
    const QString semicolon = QStringLiteral("\uff1b");
    const auto text = [&](QString name) {
        return name.replace(QLatin1Char('|'), bar).replace(QLatin1Char(';'), semicolon);
    };

    SimBridge labels(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Blur;;"}, {"label": "Denoise ;; grain"},
                               {"label": "Blur;;x|y"}, {"label": "glow;"}, {"label": ";grain|"},
                               {"label": "Blur|a|b;;c\nd"}]]}]}}})");
    const char* const legacy[] = {"Blur;;", "Denoise ;; grain", "Blur;;x|y",
                                  "glow;",  ";grain|",          "Blur|a|b;;c d"};
    QList<PreflightWarning> expected;
    int node = 0;
    for (const char* label : legacy)
        expected.append({QStringLiteral("legacy"), text(QString::fromUtf8(label)),
                         QStringLiteral("node %1").arg(++node), text(QString::fromUtf8(label))});
    EXPECT_EQ(scan(labels), expected);

    SimBridge tools(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"]},
                               {"label": "a|b;;c", "tools": ["OFX: Soft|Blur;;x", "Blur"]},
                               {"label": "end;", "tools": ["OFX: Grain;;"]},
                               {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})");
    EXPECT_EQ(scan(tools),
              QList<PreflightWarning>({
                  {"heuristic", text("OFX: Soft|Blur;;x"), "Clip L1 node 2", text("a|b;;c")},
                  {"blocklist", "Blur", "Clip L1 node 2", text("a|b;;c")},
                  {"heuristic", text("OFX: Grain;;"), "Clip L1 node 3", text("end;")},
              }));
}

// A scan that ends without its answer (here its library ends it, having written what looks like
// one) is never told as a clean one; what the library wrote is quoted as its text.
TEST(PreflightScanSim, AnAnswerNotSeenIsAFailedScan) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Soft", "tools": ["Blur"]}]]}]}}})");
    const QString ending =
        test::writeWrappingLibrary(bridge.sim.folder(), bridge.lib(), "import os, sys\n",
                                   "def scriptapp(name):\n"
                                   "    sys.stdout.write('Connecting...\\nOK:CLEAN')\n"
                                   "    sys.stdout.flush()\n"
                                   "    os._exit(0)\n");
    const auto result = bridge.connector.preflightScan(ending, 1);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().errorDescription(),
              QStringLiteral("The scan for spatial effects gave no answer, so whether the grade "
                             "holds any is unknown. It printed: Connecting...\nOK:CLEAN"));
}

// Findings far larger than a pipe holds arrive whole: the program is read while it answers.
TEST(PreflightScanSim, ManyLongFindingsArriveWhole) {
    QJsonArray layer;
    QList<PreflightWarning> expected;
    for (int node = 1; node <= 40; ++node) {
        const QString label = QStringLiteral("Soft %1 ").arg(node) + QString(4000, QChar(0xe9));
        layer.append(QJsonObject{{"label", label}, {"tools", QJsonArray{"Blur"}}});
        expected.append({"blocklist", "Blur", QStringLiteral("Clip L1 node %1").arg(node), label});
    }
    const QJsonObject scene{
        {"version", "20.2.0"},
        {"project",
         QJsonObject{{"timeline", QJsonObject{{"currentItem", 0},
                                              {"clips", QJsonArray{QJsonObject{
                                                            {"layers", QJsonArray{layer}}}}}}}}}};
    SimBridge bridge(QJsonDocument(scene).toJson().constData());
    ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
    EXPECT_EQ(scan(bridge), expected);
}

TEST(PreflightScanSim, FailsWhenThereIsNothingToScan) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {"timeline": null}})");
    const auto noTimeline = bridge.connector.preflightScan(bridge.lib(), 1);
    ASSERT_FALSE(noTimeline.ok());
    EXPECT_EQ(noTimeline.error().errorDescription(), QStringLiteral("No timeline open"));

    bridge.sim.stop();
    const auto closed = bridge.connector.preflightScan(bridge.lib(), 1);
    ASSERT_FALSE(closed.ok());
    EXPECT_EQ(closed.error().errorDescription(), QStringLiteral("Resolve not running"));
}

} // namespace
} // namespace zv
