// The connect, enable, disable and refresh programs against the stand-in.

#include "BridgeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace zv {
namespace {

using Kind = ResolveError::Kind;
using test::SimBridge;

QString describe(const std::optional<ResolveError>& failure) {
    return failure ? failure->errorDescription() : QStringLiteral("(success)");
}

TEST(NodeProgramsSim, ConnectChecksVersionAndProject) {
    struct Case {
        const char* scene;
        const char* outcome;
    };
    const Case cases[] = {
        {R"({"version": "19.1.4", "project": {}})", "(success)"},
        {R"({"version": "20.2.0", "project": {}})", "(success)"},
        {R"({"version": null, "project": {}})", "(success)"},
        {R"({"version": "18.6.4", "project": {}})",
         "DaVinci Resolve 18.6.4 is not supported. Zelo Vantis requires DaVinci Resolve 19 or "
         "later."},
        {R"({"version": "19.1.4", "project": null})", "No project open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SimBridge bridge(c.scene);
        ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
        EXPECT_EQ(describe(bridge.connector.connect(bridge.lib())), QString::fromUtf8(c.outcome));
        EXPECT_EQ(bridge.connector.isConnected(), c.outcome == std::string_view("(success)"));
    }
}

TEST(NodeProgramsSim, ConnectReportsAClosedResolveAndABrokenLibrary) {
    SimBridge bridge(R"({"version": "19.1.4", "project": {}})");
    const auto broken = bridge.connector.connect(bridge.sim.brokenLibraryPath());
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->kind(), Kind::fusionscriptLoadFailed);

    bridge.sim.stop();
    EXPECT_EQ(describe(bridge.connector.connect(bridge.lib())),
              QStringLiteral("Resolve not running or scripting disabled"));
    EXPECT_FALSE(bridge.connector.isConnected());
}

// Graphs are searched group pre-clip, clip layers, group post-clip, timeline; within a graph the
// lowest node number wins. The disable program finds the same node again.
TEST(NodeProgramsSim, TheLabelIsFoundInTheFirstGraphInProcessingOrder) {
    SimBridge grouped(R"({"version": "19.2.0", "project": {
        "settings": {"nodeStackLayers": "2"},
        "groups": [{"name": "Look", "preClip": [{"label": "Other"}, {"label": "HALD"}],
                    "postClip": [{"label": "HALD"}]}],
        "timeline": {"currentItem": 0, "graph": [{"label": "HALD"}],
                     "clips": [{"group": "Look",
                                "layers": [[{"label": "HALD"}], [{"label": "HALD"}]]}]}}})");
    EXPECT_EQ(describe(grouped.connector.enableNode(QStringLiteral("HALD"), grouped.lib(), 1)),
              QStringLiteral("(success)"));
    grouped.connector.disableNode(QStringLiteral("HALD"), grouped.lib(), 1);
    EXPECT_EQ(
        grouped.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
        QStringList({R"(group "Look" pre-clip [2,true])", R"(group "Look" pre-clip [2,false])"}));

    SimBridge plain(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": null,
        "clips": [{"layers": [[{"label": "Grade"}, {"label": "HALD"}, {"label": "HALD"}]]}]}}})");
    EXPECT_EQ(describe(plain.connector.enableNode(QStringLiteral("HALD"), plain.lib(), 1)),
              QStringLiteral("(success)"));
    EXPECT_EQ(plain.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 1 [2,true])"}));
    EXPECT_TRUE(plain.calls(QStringLiteral("ColorGroup.GetPreClipNodeGraph")).isEmpty());
}

// Quotes, backslashes and accents in a label are matched exactly, and named in the not-found text.
TEST(NodeProgramsSim, ALabelIsMatchedExactlyWhateverItHolds) {
    SimBridge bridge(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "a'b\"c"}, {"label": "a'b\"c\\"}]]}]}}})");
    EXPECT_EQ(describe(bridge.connector.enableNode(QStringLiteral("a'b\"c\\"), bridge.lib(), 1)),
              QStringLiteral("(success)"));
    EXPECT_EQ(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 1 [2,true])"}));

    const QString missing = QStringLiteral("Ré'\"\\d");
    EXPECT_EQ(describe(bridge.connector.enableNode(missing, bridge.lib(), 1)),
              QStringLiteral("Node '") + missing +
                  QStringLiteral("' not found in any graph. Add a node labeled '") + missing +
                  QStringLiteral("' in Resolve's Color page, or upgrade to Resolve 20+ for "
                                 "automatic detection."));

    // A line break in the label cannot cut the message short: it is named with a blank.
    EXPECT_EQ(
        describe(bridge.connector.enableNode(QStringLiteral("HALD\nERROR:x"), bridge.lib(), 1)),
        QStringLiteral("Node 'HALD ERROR:x' not found in any graph. Add a node labeled "
                       "'HALD ERROR:x' in Resolve's Color page, or upgrade to Resolve 20+ "
                       "for automatic detection."));
}

// From version 20 a node whose tools hold the plug-in's exact tool name stands in for the label.
TEST(NodeProgramsSim, Version20FindsThePluginNodeByItsTool) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Pro", "tools": ["OFX: Zelo Vantis Pro"]},
                               {"label": "Gen", "tools": ["Blur", "OFX: Zelo Vantis"]},
                               {"label": "Out", "tools": ["OFX: Zelo Vantis"]}]]}]}}})");
    EXPECT_EQ(describe(bridge.connector.enableNode(QStringLiteral("HALD"), bridge.lib(), 1)),
              QStringLiteral("(success)"));
    bridge.connector.disableNode(QStringLiteral("HALD"), bridge.lib(), 1);
    EXPECT_EQ(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 1 [2,true])", R"(clips[0] layer 1 [2,false])"}));

    SimBridge none(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Pro", "tools": ["OFX: Zelo Vantis Pro"]}]]}]}}})");
    EXPECT_EQ(describe(none.connector.enableNode(QStringLiteral("HALD"), none.lib(), 1)),
              QStringLiteral("No Zelo Vantis node found in any graph. Add a Zelo Vantis node in "
                             "Resolve's Color page."));
}

TEST(NodeProgramsSim, TheLayerSettingDecidesWhichLayersAreSearched) {
    const char* scene = R"({"version": "19.2.0", "project": {
        "settings": {"nodeStackLayers": "%1"},
        "timeline": {"currentItem": 0, "clips": [{"layers": [
            [{"label": "A"}], [{"label": "B"}], [{"label": "HALD"}]]}]}}})";
    SimBridge three(QString::fromUtf8(scene).arg(3).toUtf8().constData());
    EXPECT_EQ(describe(three.connector.enableNode(QStringLiteral("HALD"), three.lib(), 1)),
              QStringLiteral("(success)"));
    EXPECT_EQ(three.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 3 [1,true])"}));

    SimBridge unset(QString::fromUtf8(scene).arg(QString()).toUtf8().constData());
    const auto failure = unset.connector.enableNode(QStringLiteral("HALD"), unset.lib(), 1);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->errorDescription().startsWith(QStringLiteral("Node 'HALD' not found")));
    EXPECT_EQ(unset.calls(QStringLiteral("TimelineItem.GetNodeGraph")).size(), 1);
}

// The enable program names what is missing. The disable program, which runs only when the node
// may be on, cannot say it is off without Resolve, its project and timeline; a timeline without
// clips has no node that could be on.
TEST(NodeProgramsSim, MissingPiecesAreNamedWhereTheNodeMayBeOn) {
    struct Case {
        const char* scene;
        const char* failure;
        const char* switchingOff;
    };
    const Case cases[] = {
        {R"({"version": "20.2.0", "project": null})", "No project open", "No project open"},
        {R"({"version": "20.2.0", "project": {"timeline": null}})", "No timeline open",
         "No timeline open"},
        {R"({"version": "20.2.0", "project": {"timeline": {"currentItem": null, "clips": []}}})",
         "No clips in timeline", "(success)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SimBridge bridge(c.scene);
        EXPECT_EQ(describe(bridge.connector.enableNode(QStringLiteral("HALD"), bridge.lib(), 1)),
                  QString::fromUtf8(c.failure));
        EXPECT_EQ(describe(bridge.connector.disableNode(QStringLiteral("HALD"), bridge.lib(), 1)),
                  QString::fromUtf8(c.switchingOff));
        EXPECT_TRUE(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")).isEmpty());
    }

    SimBridge closed(R"({"version": "20.2.0", "project": {}})");
    closed.sim.stop();
    EXPECT_EQ(describe(closed.connector.enableNode(QStringLiteral("HALD"), closed.lib(), 1)),
              QStringLiteral("Resolve not running"));
    EXPECT_EQ(describe(closed.connector.disableNode(QStringLiteral("HALD"), closed.lib(), 1)),
              QStringLiteral("Resolve not running"));
    closed.connector.refreshLutList(closed.lib());
}

// The stand-in's scripting library behind one under which the program ends by `ending` (Python)
// right after Resolve switched a node on.
QString writeEndingAfterTheSwitch(const QString& root, const SimBridge& bridge,
                                  const QByteArray& ending) {
    return test::writeInterceptingLibrary(root, bridge.lib(), "", "",
                                          "if name == \"SetNodeEnabled\" and args[1]:\n" + ending);
}

// An enable program that failed tells whether the node may be on: not when it said why it would
// not switch it, or never ran; whatever else ended it may have come after the switch.
TEST(NodeProgramsSim, AFailedEnableTellsWhetherTheNodeMayBeOn) {
    const char* scene = R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD"}]]}]}}})";
    struct Case {
        const char* name;
        const char* ending; // empty: the stand-in's own library
        const char* label;
        bool mayBeOn;
    };
    const Case cases[] = {
        {"its own error", "", "Missing", false},
        {"killed", "    os.kill(os.getpid(), signal.SIGKILL)", "HALD", true},
        {"raised", "    raise RuntimeError('lost the connection')", "HALD", true},
        {"no outcome", "    sys.stdout.flush()\n    os._exit(0)", "HALD", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBridge bridge(scene);
        const QString lib = *c.ending == '\0'
                                ? bridge.lib()
                                : writeEndingAfterTheSwitch(bridge.sim.folder(), bridge, c.ending);
        const auto failure = bridge.connector.enableNode(QString::fromUtf8(c.label), lib, 1);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->nodeMayBeOn, c.mayBeOn) << failure->errorDescription().toStdString();
    }

    SimBridge closed(scene);
    closed.sim.stop();
    const auto notRunning = closed.connector.enableNode(QStringLiteral("HALD"), closed.lib(), 1);
    ASSERT_TRUE(notRunning);
    EXPECT_FALSE(notRunning->nodeMayBeOn);
    ResolveConnector noPython(test::bridgePaths(closed.sim.folder(), {}), test::shortLimits());
    const auto noProgram = noPython.enableNode(QStringLiteral("HALD"), closed.lib(), 1);
    ASSERT_TRUE(noProgram);
    EXPECT_EQ(noProgram->kind(), Kind::pythonNotFound);
    EXPECT_FALSE(noProgram->nodeMayBeOn);
}

TEST(NodeProgramsSim, RefreshAsksResolveToRereadItsLuts) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {}})");
    bridge.connector.refreshLutList(bridge.lib());
    EXPECT_EQ(bridge.sim.state().value("lutListRefreshCount").toInt(), 1);
}

// Switching the node off is checked: a node the stand-in leaves on is a failure; one seen off, or
// none there, is not.
TEST(NodeProgramsSim, TheDisableProgramReportsANodeThatStaysOn) {
    SimBridge refusing(R"({"failing": ["NodeGraph.SetNodeEnabled"], "version": "19.2.0",
        "project": {"timeline": {"currentItem": 0,
                                 "clips": [{"layers": [[{"label": "HALD"}]]}]}}})");
    const auto stayedOn = refusing.connector.disableNode(QStringLiteral("HALD"), refusing.lib(), 1);
    ASSERT_TRUE(stayedOn);
    EXPECT_EQ(stayedOn->kind(), Kind::scriptError);
    EXPECT_TRUE(
        stayedOn->errorDescription().startsWith(QStringLiteral("Resolve did not switch off ")))
        << stayedOn->errorDescription().toStdString();

    // No such node: nothing could draw the pattern.
    SimBridge plain(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Grade"}]]}]}}})");
    EXPECT_EQ(describe(plain.connector.disableNode(QStringLiteral("HALD"), plain.lib(), 1)),
              QStringLiteral("(success)"));

    SimBridge found(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD", "enabled": true}]]}]}}})");
    EXPECT_EQ(describe(found.connector.disableNode(QStringLiteral("HALD"), found.lib(), 1)),
              QStringLiteral("(success)"));
}

} // namespace
} // namespace zv
