// The connect, node-holding, switch-off and refresh programs against the stand-in.

#include "BridgeTestSupport.h"
#include "ChannelBreaking.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zv {
namespace {

using Kind = ResolveError::Kind;
using test::SimBridge;

QString describe(const std::optional<ResolveError>& failure) {
    return failure ? failure->errorDescription() : QStringLiteral("(success)");
}

// Holds the HALD node for a capture whose request is already gone (none was written), so the
// program switches the node on and at once off again.
HaldCapture hold(SimBridge& bridge, const QString& label, const QString& lib = {}) {
    return bridge.connector.captureWithHaldNode(label, bridge.requestPath(),
                                                std::chrono::milliseconds(0),
                                                lib.isEmpty() ? bridge.lib() : lib);
}

QString describe(const HaldCapture& held) {
    return describe(held.failure);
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
// lowest node number wins. The same node is switched off again, and the disable program finds it
// as well.
TEST(NodeProgramsSim, TheLabelIsFoundInTheFirstGraphInProcessingOrder) {
    SimBridge grouped(R"({"version": "19.2.0", "project": {
        "settings": {"nodeStackLayers": "2"},
        "groups": [{"name": "Look", "preClip": [{"label": "Other"}, {"label": "HALD"}],
                    "postClip": [{"label": "HALD"}]}],
        "timeline": {"currentItem": 0, "graph": [{"label": "HALD"}],
                     "clips": [{"group": "Look",
                                "layers": [[{"label": "HALD"}], [{"label": "HALD"}]]}]}}})");
    EXPECT_EQ(describe(hold(grouped, QStringLiteral("HALD"))), QStringLiteral("(success)"));
    grouped.connector.disableNode(QStringLiteral("HALD"), grouped.lib(), 1);
    EXPECT_EQ(
        grouped.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
        QStringList({R"(group "Look" pre-clip [2,true])", R"(group "Look" pre-clip [2,false])",
                     R"(group "Look" pre-clip [2,false])"}));

    SimBridge plain(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": null,
        "clips": [{"layers": [[{"label": "Grade"}, {"label": "HALD"}, {"label": "HALD"}]]}]}}})");
    EXPECT_EQ(describe(hold(plain, QStringLiteral("HALD"))), QStringLiteral("(success)"));
    EXPECT_EQ(plain.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 1 [2,true])", R"(clips[0] layer 1 [2,false])"}));
    EXPECT_TRUE(plain.calls(QStringLiteral("ColorGroup.GetPreClipNodeGraph")).isEmpty());
}

// Quotes, backslashes and accents in a label are matched exactly, and named in the not-found text.
TEST(NodeProgramsSim, ALabelIsMatchedExactlyWhateverItHolds) {
    SimBridge bridge(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "a'b\"c"}, {"label": "a'b\"c\\"}]]}]}}})");
    EXPECT_EQ(describe(hold(bridge, QStringLiteral("a'b\"c\\"))), QStringLiteral("(success)"));
    EXPECT_EQ(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 1 [2,true])", R"(clips[0] layer 1 [2,false])"}));

    const QString missing = QStringLiteral("Ré'\"\\d");
    EXPECT_EQ(describe(hold(bridge, missing)),
              QStringLiteral("Node '") + missing +
                  QStringLiteral("' not found in any graph. Add a node labeled '") + missing +
                  QStringLiteral("' in Resolve's Color page, or upgrade to Resolve 20+ for "
                                 "automatic detection."));

    // A line break in the label cannot cut the message short: it is named with a blank.
    EXPECT_EQ(describe(hold(bridge, QStringLiteral("HALD\nERROR:x"))),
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
    EXPECT_EQ(describe(hold(bridge, QStringLiteral("HALD"))), QStringLiteral("(success)"));
    bridge.connector.disableNode(QStringLiteral("HALD"), bridge.lib(), 1);
    EXPECT_EQ(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 1 [2,true])", R"(clips[0] layer 1 [2,false])",
                           R"(clips[0] layer 1 [2,false])"}));

    SimBridge none(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Pro", "tools": ["OFX: Zelo Vantis Pro"]}]]}]}}})");
    EXPECT_EQ(describe(hold(none, QStringLiteral("HALD"))),
              QStringLiteral("No Zelo Vantis node found in any graph. Add a Zelo Vantis node in "
                             "Resolve's Color page."));
}

TEST(NodeProgramsSim, TheLayerSettingDecidesWhichLayersAreSearched) {
    const char* scene = R"({"version": "19.2.0", "project": {
        "settings": {"nodeStackLayers": "%1"},
        "timeline": {"currentItem": 0, "clips": [{"layers": [
            [{"label": "A"}], [{"label": "B"}], [{"label": "HALD"}]]}]}}})";
    SimBridge three(QString::fromUtf8(scene).arg(3).toUtf8().constData());
    EXPECT_EQ(describe(hold(three, QStringLiteral("HALD"))), QStringLiteral("(success)"));
    EXPECT_EQ(three.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
              QStringList({R"(clips[0] layer 3 [1,true])", R"(clips[0] layer 3 [1,false])"}));

    SimBridge unset(QString::fromUtf8(scene).arg(QString()).toUtf8().constData());
    const auto failure = hold(unset, QStringLiteral("HALD")).failure;
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->errorDescription().startsWith(QStringLiteral("Node 'HALD' not found")));
    EXPECT_EQ(unset.calls(QStringLiteral("TimelineItem.GetNodeGraph")).size(), 1);
}

// The program that holds the node names what is missing. The disable program, which runs only when
// the node may be on, cannot say it is off without Resolve, its project and timeline; a timeline
// without clips has no node that could be on.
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
        const HaldCapture held = hold(bridge, QStringLiteral("HALD"));
        EXPECT_EQ(describe(held), QString::fromUtf8(c.failure));
        EXPECT_FALSE(held.nodeMayBeOn);
        EXPECT_EQ(describe(bridge.connector.disableNode(QStringLiteral("HALD"), bridge.lib(), 1)),
                  QString::fromUtf8(c.switchingOff));
        EXPECT_TRUE(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")).isEmpty());
    }

    SimBridge closed(R"({"version": "20.2.0", "project": {}})");
    closed.sim.stop();
    EXPECT_EQ(describe(hold(closed, QStringLiteral("HALD"))),
              QStringLiteral("Resolve not running"));
    EXPECT_EQ(describe(closed.connector.disableNode(QStringLiteral("HALD"), closed.lib(), 1)),
              QStringLiteral("Resolve not running"));
    closed.connector.refreshLutList(closed.lib());
}

// A program that held the node and failed tells whether the node may be on: not when it said why
// it would not switch it, never ran, or said it switched it off again; whatever else ended it may
// have come after the switch, and
// so may a program whose library broke its answer channel as it loaded (it said nothing at all,
// not even that the library loaded). Where it said its place first, the place names the node.
TEST(NodeProgramsSim, AFailedHoldTellsWhetherTheNodeMayBeOn) {
    const char* scene = R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD"}]]}]}}})";
    struct Case {
        std::string name;
        QByteArray head;   // run as the library loads
        QByteArray before; // run before each call
        QByteArray ending; // after Resolve switched the node on
        const char* label;
        bool mayBeOn;
        bool placeSaid;
    };
    std::vector<Case> cases = {
        {"its own error", "", "", "", "Missing", false, false},
        // Heard since the library loaded, it never named a node, so it switched none.
        {"raised before the switch", "",
         "if name == \"OpenPage\":\n    raise RuntimeError('lost the connection')\n", "", "HALD",
         false, false},
        {"killed", "", "", "    os.kill(os.getpid(), signal.SIGKILL)", "HALD", true, true},
        // Raised inside the hold: its finally clause switched the node off and said so.
        {"raised", "", "", "    raise RuntimeError('lost the connection')", "HALD", false, true},
        {"no outcome", "", "", "    sys.stdout.flush()\n    os._exit(0)", "HALD", true, true},
    };
    for (const test::ChannelBreak& broken : test::kChannelBreaks)
        cases.push_back({broken.name, broken.code, "", "", "HALD", true, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBridge bridge(scene);
        // Nothing to misbehave: the stand-in's own library.
        const QString lib =
            c.head.isEmpty() && c.before.isEmpty() && c.ending.isEmpty()
                ? bridge.lib()
                : test::writeInterceptingLibrary(
                      bridge.sim.folder(), bridge.lib(), c.head, c.before,
                      c.ending.isEmpty()
                          ? QByteArray()
                          : "if name == \"SetNodeEnabled\" and args[1]:\n" + c.ending);
        const HaldCapture held = hold(bridge, QString::fromUtf8(c.label), lib);
        ASSERT_TRUE(held.failure);
        EXPECT_EQ(held.nodeMayBeOn, c.mayBeOn) << held.failure->errorDescription().toStdString();
        EXPECT_EQ(held.place && held.place->node == 1, c.placeSaid);
    }

    SimBridge closed(scene);
    closed.sim.stop();
    const HaldCapture notRunning = hold(closed, QStringLiteral("HALD"));
    ASSERT_TRUE(notRunning.failure);
    EXPECT_FALSE(notRunning.nodeMayBeOn);
    ResolveConnector noPython(test::bridgePaths(closed.sim.folder(), {}), test::shortLimits());
    const HaldCapture noProgram = noPython.captureWithHaldNode(
        QStringLiteral("HALD"), closed.requestPath(), std::chrono::milliseconds(0), closed.lib());
    ASSERT_TRUE(noProgram.failure);
    EXPECT_EQ(noProgram.failure->kind(), Kind::pythonNotFound);
    EXPECT_FALSE(noProgram.nodeMayBeOn);
}

TEST(NodeProgramsSim, RefreshAsksResolveToRereadItsLuts) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {}})");
    bridge.connector.refreshLutList(bridge.lib());
    EXPECT_EQ(bridge.sim.state().value("lutListRefreshCount").toInt(), 1);
}

// Switching the node off is checked: a node the stand-in refuses to switch off is a failure; one
// Resolve answered it switched off, or none there, is not.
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

// The place as said, with `key` set to `value`.
ClipPlace withChanged(ClipPlace place, const char* key, const QJsonValue& value) {
    QJsonObject object = QJsonDocument::fromJson(place.json.toUtf8()).object();
    object.insert(QLatin1String(key), value);
    place.json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return place;
}

// Two clips with a HALD node each; the playhead moves to the second once the first is switched on.
// The program that holds the node switches the first one's off again, and so does the switch-off
// that follows a capture, by the place the capture said: by the clip's unique id, or without one by
// its track, position and name. Where the place no longer holds that clip on that version, or that
// node, nothing is switched.
TEST(NodeProgramsSim, TheSwitchOffActsOnlyWhereTheCaptureSwitched) {
    const char* scene = R"({"version": "19.2.0", %1 "project": {"timeline": {"name": "Edit",
        "currentItem": 0, "clips": [{"name": "A001", "layers": [[{"label": "HALD"}]]},
                                    {"name": "A002", "layers": [[{"label": "HALD"}]]}]}},
        "playheadMoves": [{"after": "NodeGraph.SetNodeEnabled", "to": 1}]})";
    for (const char* missing : {"", R"("missing": ["TimelineItem.GetUniqueId"],)"}) {
        SCOPED_TRACE(*missing ? "without unique ids" : "with unique ids");
        SimBridge bridge(
            QString::fromUtf8(scene).arg(QString::fromUtf8(missing)).toUtf8().constData());
        const HaldCapture held = hold(bridge, QStringLiteral("HALD"));
        ASSERT_FALSE(held.failure) << held.failure->errorDescription().toStdString();
        ASSERT_TRUE(held.place);
        EXPECT_EQ(held.place->uniqueId.has_value(), !*missing);
        EXPECT_EQ(held.place->name, std::optional<QString>(QStringLiteral("A001")));
        EXPECT_EQ(held.place->clipText(),
                  QStringLiteral(R"(the clip "A001" (video track 1, clip 1) on its version )"
                                 R"("Version 1" in the timeline "Edit")"));
        EXPECT_EQ(held.place->nodeText(), QStringLiteral(R"(Clip L1 node 1, labeled "HALD")"));
        EXPECT_EQ(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
                  QStringList({"clips[0] layer 1 [1,true]", "clips[0] layer 1 [1,false]"}));

        EXPECT_EQ(describe(bridge.connector.switchHaldOffAt(*held.place, bridge.lib())),
                  QStringLiteral("(success)"));
        const struct {
            const char* key;
            QJsonValue value;
            const char* failure;
        } elsewhere[] = {
            {"version", "Version 2", "the clip is on another version now"},
            {"label", "Other", "node 1 of Clip L1 is another node now"},
            {"graph", "Clip L2", "the clip has no graph Clip L2"},
            {"timeline", "Other", "the clip is not found in the current timeline"},
            {*missing ? "name" : "id", "A002", "the clip is not found in the current timeline"},
        };
        for (const auto& c : elsewhere) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(describe(bridge.connector.switchHaldOffAt(
                          withChanged(*held.place, c.key, c.value), bridge.lib())),
                      QString::fromUtf8(c.failure));
        }
        EXPECT_EQ(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")),
                  QStringList({"clips[0] layer 1 [1,true]", "clips[0] layer 1 [1,false]",
                               "clips[0] layer 1 [1,false]"}));
    }
}

// A switch-off that ends with status 0 without saying "OK" may have left the node on: it failed.
TEST(NodeProgramsSim, ASwitchOffEndedWithoutItsOkIsAFailure) {
    const char* scene = R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD"}]]}]}}})";
    SimBridge bridge(scene);
    const HaldCapture held = hold(bridge, QStringLiteral("HALD"));
    ASSERT_TRUE(held.place);
    const QString silent =
        test::writeInterceptingLibrary(bridge.sim.folder(), bridge.lib(), "", "",
                                       "if name == \"SetNodeEnabled\" and not args[1]:\n"
                                       "    sys.stdout.flush()\n"
                                       "    os._exit(0)\n");
    const std::function<std::optional<ResolveError>()> switchOffs[] = {
        [&] { return bridge.connector.switchHaldOffAt(*held.place, silent); },
        [&] { return bridge.connector.disableNode(QStringLiteral("HALD"), silent, 1); },
    };
    for (const auto& switchOff : switchOffs) {
        EXPECT_EQ(describe(switchOff()),
                  QStringLiteral("The program that switches the HALD node off ended without "
                                 "saying it did."));
    }
}

} // namespace
} // namespace zv
