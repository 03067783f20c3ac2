// The auto-disable capture program against the stand-in. The test plays the plug-in's part: it
// consumes the request by removing it.

#include "BridgeTestSupport.h"
#include "InterceptingProxy.h"
#include "app/resolve/PythonStringLiteral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>
#include <thread>

namespace zv {
namespace {

using namespace std::chrono_literals;
using Kind = ResolveError::Kind;
using test::PlugInThread;
using test::SimBridge;

// HALD Generator, a node with two spatial tools, a colour node, LUT Generator.
const char* const kScene = R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
    "clips": [{"layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                           {"label": "Soft", "tools": ["Blur", "OFX: Glow"]},
                           {"label": "Curves", "tools": ["Custom Curves"]},
                           {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})";

// The version changes and switches in the order made, with the temporary version's name replaced by
// TEMP.
QStringList versionCalls(const SimBridge& bridge) {
    QStringList calls;
    for (const QJsonObject& entry : bridge.sim.calls()) {
        const QString call = entry.value("call").toString();
        if (call == QLatin1String("NodeGraph.SetNodeEnabled") ||
            (call.contains(QLatin1String("Version")) && !call.contains(QLatin1String("Get"))))
            calls.append(
                call.section(QLatin1Char('.'), 1) + QLatin1Char(' ') +
                QJsonDocument(entry.value("args").toArray()).toJson(QJsonDocument::Compact));
    }
    calls.replaceInStrings(QRegularExpression(QStringLiteral("__tmp_vantis_[0-9a-f]{8}")),
                           QStringLiteral("TEMP"));
    return calls;
}

// The clip is back on its own version, unchanged, and the temporary version is gone.
void expectClipRestored(const SimBridge& bridge) {
    const QJsonObject clip = bridge.clip();
    EXPECT_EQ(clip.value("currentVersion").toString(), QStringLiteral("Version 1"));
    const QJsonArray versions = clip.value("versions").toArray();
    ASSERT_EQ(versions.size(), 1);
    const QJsonArray nodes = versions[0]["layers"][0].toArray();
    EXPECT_FALSE(nodes[0]["enabled"].toBool());
    EXPECT_TRUE(nodes[1]["enabled"].toBool());
    EXPECT_FALSE(QFile::exists(bridge.requestPath()));
}

// The spatial node off and the HALD node on in the temporary version, both switched back there,
// then the clip's own version again.
const QStringList kSwitchesAndRestore = {
    R"(AddVersion ["TEMP",0])",
    R"(LoadVersionByName ["TEMP",0])",
    R"(SetNodeEnabled [2,false])",
    R"(SetNodeEnabled [1,true])",
    R"(SetNodeEnabled [1,false])",
    R"(SetNodeEnabled [2,true])",
    R"(LoadVersionByName ["Version 1",0])",
    R"(DeleteVersionByName ["TEMP",0])",
};

TEST(AutoDisableCaptureSim, CapturesOnATemporaryVersionAndRestoresTheClip) {
    SimBridge bridge(kScene, test::shortLimits());
    const QString requestText = QStringLiteral("output=/tmp/Ébauche 漢字.cube\ntitle=Café\n");

    PlugInThread plugin(bridge.requestPath(), true);
    const auto failure =
        bridge.connector.captureWithAutoDisable(requestText, bridge.requestPath(), bridge.lib())
            .failure;
    plugin.finish();

    EXPECT_FALSE(failure) << failure->errorDescription().toStdString();
    EXPECT_EQ(plugin.received(), requestText.toUtf8());
    EXPECT_EQ(versionCalls(bridge), kSwitchesAndRestore);
    expectClipRestored(bridge);
}

// The stand-in's scripting library behind a recorder that notes, at each node switch, whether a
// request was waiting at that moment. Loads the real library by its path, as the programs do.
QString writeSwitchRecorder(const QString& root, const SimBridge& bridge, const QString& log) {
    const QByteArray head = "LOG = " + pythonStringLiteral(log).toUtf8() +
                            "\n"
                            "REQUEST = " +
                            pythonStringLiteral(bridge.requestPath()).toUtf8() + "\n";
    return test::writeInterceptingLibrary(root, bridge.lib(), head, R"(
if name == "SetNodeEnabled":
    with open(LOG, "a") as log:
        log.write("%d %s request %s\n" % (args[0], args[1], os.path.exists(REQUEST)))
)",
                                          "");
}

// The wait for the plug-in is the one the caller gives, longer than the usual five seconds: a
// request taken after those is a capture.
TEST(AutoDisableCaptureSim, WaitsForThePlugInAsLongAsItIsTold) {
    using namespace std::chrono_literals;
    SimBridge bridge(kScene, test::shortLimits());
    std::thread lateTaker([path = bridge.requestPath()] {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (!QFile::exists(path) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        std::this_thread::sleep_for(kRequestConsumptionTimeout + 500ms);
        QFile::remove(path);
    });
    const auto failure = bridge.connector
                             .captureWithAutoDisable(QStringLiteral("x"), bridge.requestPath(),
                                                     bridge.lib(), 0, std::nullopt, 60s)
                             .failure;
    lateTaker.join();
    EXPECT_FALSE(failure) << failure->errorDescription().toStdString();
    expectClipRestored(bridge);
}

// Nothing consumes the request: it is taken back before the pattern goes off (switching it off
// renders again, and a LUT Generator must not find the request then), and the program fails.
TEST(AutoDisableCaptureSim, AnUnconsumedRequestTimesOutAndIsTakenBackBeforeThePatternGoesOff) {
    // The program's own five-second wait ends well inside the bridge's limit.
    SimBridge bridge(kScene, test::shortLimits());
    QTemporaryDir root;
    const QString log = root.filePath(QStringLiteral("switches.txt"));
    const QString recorder = writeSwitchRecorder(root.path(), bridge, log);
    const auto failure =
        bridge.connector.captureWithAutoDisable(QStringLiteral("x"), bridge.requestPath(), recorder)
            .failure;
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorDescription(),
              QStringLiteral("Capture timed out - ensure LUT Generator node is in the chain"));
    EXPECT_EQ(versionCalls(bridge), kSwitchesAndRestore);
    expectClipRestored(bridge);

    QFile switches(log);
    ASSERT_TRUE(switches.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(switches.readAll()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({"2 False request False", "1 True request False", "1 False request False",
                           "2 True request False"}));
}

// The stand-in's scripting library behind a module that stops the program's clock, so that its
// own wait for the plug-in never runs out and only the bridge's stop can end it.
QString writeClockStopper(const QString& root, const SimBridge& bridge) {
    return test::writeWrappingLibrary(root, bridge.lib(), "import time\n", R"(
_stopped = time.monotonic()
time.monotonic = lambda: _stopped
scriptapp = _real.scriptapp
)");
}

// Runs a capture whose program waits for the plug-in until the bridge's time limit stops it,
// with `grace` for a clean-up of its own, and hands the bridge to `check` afterwards. A stop that
// came before the request was written (a busy machine) shows nothing of the wait, so that attempt
// is made again with a longer limit.
template <typename Check>
void captureStoppedInItsWait(std::chrono::milliseconds grace, Check check) {
    for (auto limit = std::chrono::milliseconds(3500);; limit *= 2) {
        SCOPED_TRACE(limit.count());
        SimBridge bridge(kScene, BridgeLimits{limit, grace, 30s});
        QTemporaryDir root;
        const QString library = writeClockStopper(root.path(), bridge);
        PlugInThread plugin(bridge.requestPath(), false);
        const auto failure =
            bridge.connector
                .captureWithAutoDisable(QStringLiteral("x"), bridge.requestPath(), library)
                .failure;
        plugin.finish();
        if (!plugin.sawRequest() && limit < 30s)
            continue;

        ASSERT_TRUE(plugin.sawRequest()) << "stopped before writing the request every time";
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), Kind::timeout);
        check(bridge);
        return;
    }
}

// Stopped by the bridge's time limit in the middle of its wait, the program still switches back
// what it switched, restores the version, deletes the temporary one and removes the request.
TEST(AutoDisableCaptureSim, StoppedAtTheTimeLimitItStillRestoresTheClip) {
    // A generous grace for the clean-up: on a busy machine each call into the stand-in is slow.
    captureStoppedInItsWait(60s, [](const SimBridge& bridge) {
        EXPECT_EQ(versionCalls(bridge), kSwitchesAndRestore);
        expectClipRestored(bridge);
    });
}

// Killed in the middle of its wait (no grace for a clean-up of its own), the program leaves the
// clip on the temporary version; the bridge puts it back with what the program said first.
TEST(AutoDisableCaptureSim, KilledAtTheTimeLimitTheClipIsStillPutBack) {
    captureStoppedInItsWait(0ms, [](const SimBridge& bridge) {
        const QJsonObject clip = bridge.clip();
        EXPECT_EQ(clip.value("currentVersion").toString(), QStringLiteral("Version 1"));
        EXPECT_EQ(clip.value("versions").toArray().size(), 1);
    });
}

// The name of the temporary version the capture made.
QString temporaryVersion(const SimBridge& bridge) {
    for (const QJsonObject& entry : bridge.sim.calls()) {
        if (entry.value("call").toString() == QLatin1String("TimelineItem.AddVersion"))
            return entry.value("args").toArray().first().toString();
    }
    return {};
}

// The names in the clip's version list.
QStringList versionNames(const SimBridge& bridge) {
    QStringList names;
    for (const QJsonValue& version : bridge.clip().value("versions").toArray())
        names.append(version.toObject().value("name").toString());
    return names;
}

// A capture that failed and left nothing to put right: no clean-up failure, no node that may be on,
// no temporary version, the first clip on its own version alone.
void expectFailedWithNothingLeft(const SimBridge& bridge, const AutoDisableOutcome& ended) {
    ASSERT_TRUE(ended.failure);
    EXPECT_NE(ended.failure->kind(), ResolveError::Kind::cleanupFailed)
        << ended.failure->errorDescription().toStdString();
    EXPECT_FALSE(ended.haldMayBeOn);
    EXPECT_TRUE(ended.temporaryVersionLeft.isEmpty()) << ended.temporaryVersionLeft.toStdString();
    EXPECT_EQ(bridge.clip(0).value("currentVersion").toString(), QStringLiteral("Version 1"));
    EXPECT_EQ(versionNames(bridge), QStringList({QStringLiteral("Version 1")}));
}

// Resolve keeps the temporary version, in the program's clean-up and in the second attempt: it
// refuses, or it answers that it deleted it and did not. The clip is back on its own version, so
// the capture stands, the HALD node is not on where the clip is, and only the version left is told.
TEST(AutoDisableCaptureSim, ATemporaryVersionResolveKeepsIsToldApartFromAClipNotBack) {
    struct Case {
        const char* name;
        const char* answer; // what DeleteVersionByName does instead; empty: the stand-in refuses
    };
    const Case cases[] = {
        {"refused", ""},
        {"answered but not done", "return True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString scene = QString::fromUtf8(kScene);
        if (!*c.answer)
            scene.insert(1, QStringLiteral(R"("failing": ["TimelineItem.DeleteVersionByName"], )"));
        SimBridge bridge(scene.toUtf8().constData());
        QTemporaryDir root;
        const QString library =
            *c.answer ? test::writeInterceptingLibrary(
                            root.path(), bridge.lib(), "",
                            QByteArray("if name == \"DeleteVersionByName\":\n    ") + c.answer, "")
                      : bridge.lib();
        PlugInThread plugin(bridge.requestPath(), true);
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), library);
        plugin.finish();

        EXPECT_FALSE(ended.failure) << ended.failure->errorDescription().toStdString();
        EXPECT_FALSE(ended.haldMayBeOn);
        EXPECT_EQ(bridge.clip().value("currentVersion").toString(), QStringLiteral("Version 1"));
        const QString temporary = temporaryVersion(bridge);
        EXPECT_TRUE(temporary.startsWith(QStringLiteral("__tmp_vantis_")));
        EXPECT_EQ(versionNames(bridge), QStringList({QStringLiteral("Version 1"), temporary}));
        EXPECT_EQ(ended.temporaryVersionLeft,
                  QStringLiteral("Resolve did not delete the temporary version \"") + temporary +
                      QStringLiteral("\" that the capture made on the clip: delete it in "
                                     "Resolve's Color page."));
    }
}

// The program that puts the clip back after a capture program that died (here at the switch of
// the HALD node) is stopped once the clip is back on its own version: killed before or after
// Resolve deleted the temporary version, or at its time limit while Resolve is slow. The clip is
// back, so no grade is told as lost and the HALD node is not on where the clip is; whether the
// temporary version is gone is not known, and is told so.
TEST(AutoDisableCaptureSim, APutBackStoppedOnceTheClipIsBackLeavesOnlyTheTemporaryVersion) {
    struct Case {
        const char* name;
        const char* before; // run before DeleteVersionByName
        const char* after;  // run after it
        bool deleted;
    };
    const Case cases[] = {
        {"killed before the deletion", "    os.kill(os.getpid(), signal.SIGKILL)\n", "", false},
        {"killed after the deletion", "", "    os.kill(os.getpid(), signal.SIGKILL)\n", true},
        {"time limit while Resolve is slow", "", "    time.sleep(600)\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool timeLimit = c.name == std::string_view("time limit while Resolve is slow");
        // A busy machine may stop the program before the deletion at the short limit: again, with
        // more time.
        for (auto limit = timeLimit ? std::chrono::milliseconds(4000) : 60s;; limit *= 2) {
            SimBridge bridge(kScene, test::shortLimits(limit));
            QTemporaryDir root;
            const QString library = test::writeInterceptingLibrary(
                root.path(), bridge.lib(), "import time\n",
                QByteArray("if name == \"SetNodeEnabled\" and args == (1, True):\n"
                           "    os.kill(os.getpid(), signal.SIGKILL)\n"
                           "if name == \"DeleteVersionByName\":\n") +
                    c.before + "    pass\n",
                QByteArray("if name == \"DeleteVersionByName\":\n") + c.after + "    pass\n");
            const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
                QStringLiteral("x"), bridge.requestPath(), library);
            const QString temporary = temporaryVersion(bridge);
            if (timeLimit && (temporary.isEmpty() || versionNames(bridge).contains(temporary)) &&
                limit < 60s)
                continue;

            ASSERT_TRUE(temporary.startsWith(QStringLiteral("__tmp_vantis_")));
            ASSERT_TRUE(ended.failure);
            EXPECT_NE(ended.failure->kind(), Kind::cleanupFailed)
                << ended.failure->errorDescription().toStdString();
            EXPECT_FALSE(ended.haldMayBeOn);
            EXPECT_EQ(bridge.clip().value("currentVersion").toString(),
                      QStringLiteral("Version 1"));
            EXPECT_EQ(versionNames(bridge).contains(temporary), !c.deleted);
            EXPECT_EQ(ended.temporaryVersionLeft,
                      QStringLiteral("The clip is back on its own version, but Resolve may have "
                                     "kept the temporary version \"") +
                          temporary +
                          QStringLiteral("\" that the capture made on it: if it is still in the "
                                         "clip's versions, delete it in Resolve's Color page."));
            break;
        }
    }
}

// When neither the program nor the second attempt can put the clip back on its own version, the
// failure says so and names both versions, so the user can put them right before rendering.
TEST(AutoDisableCaptureSim, AClipThatCannotBePutBackIsACleanupFailure) {
    // kScene's clip with a second version of the user's own.
    const char* const twoVersions = R"({"version": "20.2.0", "project": {"timeline": {
        "currentItem": 0, "clips": [{"currentVersion": "Version 1", "versions": [
            {"name": "Version 1", "type": 0, "layers": [[
                {"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                {"label": "Soft", "tools": ["Blur", "OFX: Glow"]},
                {"label": "Curves", "tools": ["Custom Curves"]},
                {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]},
            {"name": "Other", "type": 0, "layers": [[
                {"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}]}}})";
    // How Resolve fails to go back to the clip's own version: it says so, it says it did and stays
    // where it is, or it goes to another version.
    struct Case {
        const char* name;
        const char* scene;
        const char* answer;     // what LoadVersionByName("Version 1", …) does instead
        const char* endsOn;     // the version the clip is left on; empty: the temporary one
        const char* after = ""; // runs after each call
        // What the message says of the switches: only what the capture program said it did.
        const char* switched =
            " The capture switched the HALD node on and the spatial effects off there.";
    };
    const Case cases[] = {
        {"refused", kScene, "return False", ""},
        {"answered but not done", kScene, "return True", ""},
        {"another version loaded", twoVersions, "return method(\"Other\", args[1])", "Other"},
        {"refused, the capture killed before it switched anything", kScene, "return False", "",
         "if name == \"LoadVersionByName\" and args[0].startswith(\"__tmp_vantis_\"):\n"
         "    os.kill(os.getpid(), signal.SIGKILL)\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBridge bridge(c.scene);
        ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
        QTemporaryDir root;
        const QString refusing = test::writeInterceptingLibrary(
            root.path(), bridge.lib(), "",
            QByteArray("if name == \"LoadVersionByName\" and args[0] == \"Version 1\":\n    ") +
                c.answer + "\n",
            c.after);
        PlugInThread plugin(bridge.requestPath(), true);
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), refusing);
        plugin.finish();

        ASSERT_TRUE(ended.failure);
        EXPECT_EQ(ended.failure->kind(), Kind::cleanupFailed);
        EXPECT_TRUE(ended.temporaryVersionLeft.isEmpty());
        EXPECT_EQ(ended.haldMayBeOn, *c.switched != '\0');
        const QString temporary = temporaryVersion(bridge);
        EXPECT_TRUE(temporary.startsWith(QStringLiteral("__tmp_vantis_")));
        // The message asks to delete it: it is still there to delete.
        EXPECT_TRUE(versionNames(bridge).contains(temporary));
        EXPECT_EQ(bridge.clip().value("currentVersion").toString(),
                  *c.endsOn ? QString::fromUtf8(c.endsOn) : temporary);
        // What to do first, why last.
        EXPECT_EQ(ended.failure->errorDescription(),
                  QStringLiteral("Before you render, load the version \"Version 1\" of the clip "
                                 "\"Clip\" in Resolve's Color page and delete its version \"") +
                      temporary + QStringLiteral("\".") + QString::fromUtf8(c.switched) +
                      QStringLiteral(" Resolve could not be put back as it was before the "
                                     "capture: Resolve did not go back to the version Version 1"));
    }
}

// Two clips on "Version 1", Resolve's name for every clip's first version: kScene's clip A001,
// under the playhead as the capture starts, and B001 with a HALD node of its own.
const char* const kTwoClips = R"({"version": "20.2.0", "project": {
    "timeline": {"currentItem": 0, "clips": [
    {"name": "A001", "layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                                 {"label": "Soft", "tools": ["Blur", "OFX: Glow"]},
                                 {"label": "Curves", "tools": ["Custom Curves"]},
                                 {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]},
    {"name": "B001", "layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                                 {"label": "Soft", "tools": ["Blur"]},
                                 {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})";

// Kills the capture program (the one that writes a request) once Resolve switched the HALD node
// on (node 1 of the clip's layer, or of the group's pre-clip graph), before it could say so.
const QByteArray kKilledAfterTheHaldSwitch =
    "if name == \"SetNodeEnabled\" and args == (1, True) and \\\n"
    "        \"request_text\" in sys._getframe(1).f_globals:\n"
    "    os.kill(os.getpid(), signal.SIGKILL)\n";

// kTwoClips with the HALD node in the group's pre-clip graph, which no version holds, and the
// clip's layer holding the rest.
const char* const kGroupHald = R"({"version": "20.2.0", "project": {
    "groups": [{"name": "Look", "preClip": [{"label": "HALD", "tools": ["OFX: Zelo Vantis"],
                                              "enabled": false}]}],
    "timeline": {"currentItem": 0, "clips": [
    {"name": "A001", "group": "Look", "layers": [[{"label": "Soft", "tools": ["Blur", "OFX: Glow"]},
                                                  {"label": "Curves", "tools": ["Custom Curves"]},
                                                  {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]},
    {"name": "B001", "layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                                 {"label": "Soft", "tools": ["Blur"]},
                                 {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})";

// `scene` with the playhead moved to clip `to` (-1: none) once the second node switch, the HALD
// node's, was answered, and the `extra` keys.
QByteArray movingPlayhead(const char* scene, int to, const QString& extra = {}) {
    QString moved = QString::fromUtf8(scene);
    moved.insert(1, QStringLiteral(R"("playheadMoves": [{"after": "NodeGraph.SetNodeEnabled",
        "call": 2, "to": %1}], )")
                            .arg(to < 0 ? QStringLiteral("null") : QString::number(to)) +
                        extra);
    return moved.toUtf8();
}

// The nodes of a clip's current version, each as its label and switch ("HALD off").
QStringList nodeSwitches(const QJsonObject& clip) {
    QStringList found;
    for (const QJsonValue& version : clip.value("versions").toArray()) {
        if (version["name"] != clip.value("currentVersion"))
            continue;
        for (const QJsonValue& node : version["layers"][0].toArray())
            found.append(node["label"].toString() + (node["enabled"].toBool(true)
                                                         ? QStringLiteral(" on")
                                                         : QStringLiteral(" off")));
    }
    return found;
}

// The capture program is killed right after it switched the HALD node on, and the colourist has
// moved the playhead meanwhile: to another clip on "Version 1", or off every clip. The clip put
// back is the one that carries the capture's temporary version, found by its name: back on its
// own version with the HALD node off and the blur on, the temporary version gone; the clip under
// the playhead is left as it was. Where the HALD node belongs to no version (the group's
// pre-clip graph), it is switched off again where it is.
TEST(AutoDisableCaptureSim, TheClipPutBackIsTheOneCarryingTheTemporaryVersion) {
    struct Case {
        const char* name;
        QByteArray scene;
        int playheadTo;
        QStringList clipNodes; // A001's nodes once it is back
    };
    const QStringList ownNodes = {"HALD off", "Soft on", "Curves on", "LUT on"};
    const Case cases[] = {
        {"playhead on another clip on Version 1", movingPlayhead(kTwoClips, 1), 1, ownNodes},
        {"playhead on no clip", movingPlayhead(kTwoClips, -1), -1, ownNodes},
        {"a Resolve that neither counts tracks nor names clips",
         movingPlayhead(kTwoClips, 1,
                        R"("missing": ["Timeline.GetTrackCount", "TimelineItem.GetName"], )"),
         1, ownNodes},
        {"the HALD node in the group's graph",
         movingPlayhead(kGroupHald, 1),
         1,
         {"Soft on", "Curves on", "LUT on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBridge bridge(c.scene.constData());
        ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
        const QJsonObject otherBefore = bridge.clip(1);
        QTemporaryDir root;
        const QString library = test::writeInterceptingLibrary(root.path(), bridge.lib(), "", "",
                                                               kKilledAfterTheHaldSwitch);
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), library);

        ASSERT_TRUE(ended.failure);
        EXPECT_EQ(ended.failure->kind(), Kind::scriptError)
            << ended.failure->errorDescription().toStdString();
        EXPECT_TRUE(ended.failure->errorDescription().contains(QStringLiteral("SIGKILL")))
            << ended.failure->errorDescription().toStdString();
        EXPECT_FALSE(ended.haldMayBeOn);
        EXPECT_TRUE(ended.temporaryVersionLeft.isEmpty())
            << ended.temporaryVersionLeft.toStdString();
        const QJsonObject captured = bridge.clip(0);
        EXPECT_EQ(captured.value("currentVersion").toString(), QStringLiteral("Version 1"));
        EXPECT_EQ(captured.value("versions").toArray().size(), 1);
        EXPECT_EQ(nodeSwitches(captured), c.clipNodes);
        EXPECT_EQ(bridge.clip(1), otherBefore);
        const QJsonObject project = bridge.sim.state()["scene"].toObject()["project"].toObject();
        for (const QJsonValue& node : project["groups"][0]["preClip"].toArray())
            EXPECT_FALSE(node["label"] == QStringLiteral("HALD") && node["enabled"].toBool(true))
                << "the group's HALD node left on";
        const QJsonValue current = project["timeline"]["currentItem"];
        EXPECT_EQ(current.isNull() ? -1 : current.toInt(), c.playheadTo);
    }
}

// A spatial node in a graph that no version holds (the colour group's, the timeline's) would keep
// its switch after the temporary version is gone, in every clip that shares the graph, and no call
// tells whether the user had it off: the program refuses before it changes anything, naming the
// nodes. Spatial nodes of the clip's own grade beside a shared graph are switched as ever.
TEST(AutoDisableCaptureSim, ASpatialNodeInASharedGraphIsRefusedBeforeAnythingChanges) {
    struct Case {
        const char* name;
        const char* scene;
        const char* refusal; // empty: captured
    };
    const Case cases[] = {
        {"a blur in the timeline's graph",
         R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
            "graph": [{"label": "Curves", "tools": ["Custom Curves"]},
                      {"label": "Warm", "tools": ["Color Wheels"]},
                      {"label": "Blur", "tools": ["Blur"]},
                      {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}],
            "clips": [{"name": "A001", "layers": [[
                {"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false}]]}]}}})",
         "Auto-Disable & Capture switches off only nodes of the clip's own grade, and \"Blur\" "
         "(Timeline node 3) is shared with other clips. Switch it off by hand, capture with "
         "Continue Anyway, then switch it on again."},
        {"a glow and an unlabelled grain in the group's post-clip graph, a blur in the clip's",
         R"({"version": "20.2.0", "project": {
            "groups": [{"name": "Look", "postClip": [
                {"label": "Glow", "tools": ["OFX: Glow"]}, {"label": "", "tools": ["Film Grain"]},
                {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]}],
            "timeline": {"currentItem": 0, "clips": [{"name": "A001", "group": "Look",
                "layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                            {"label": "Soft", "tools": ["Blur"]}]]}]}}})",
         "Auto-Disable & Capture switches off only nodes of the clip's own grade, and \"Glow\" "
         "(Post-Clip node 1), Post-Clip node 2 are shared with other clips. Switch them off by "
         "hand, capture with Continue Anyway, then switch them on again."},
        {"a blur in the clip's grade, colour nodes in the timeline's graph",
         R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
            "graph": [{"label": "Curves", "tools": ["Custom Curves"]},
                      {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}],
            "clips": [{"name": "A001", "layers": [[
                {"label": "HALD", "tools": ["OFX: Zelo Vantis"], "enabled": false},
                {"label": "Soft", "tools": ["Blur"]}]]}]}}})",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBridge bridge(c.scene);
        ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
        const QJsonObject before = bridge.sim.state()["scene"].toObject()["project"].toObject();
        PlugInThread plugin(bridge.requestPath(), true);
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), bridge.lib());
        plugin.finish();

        EXPECT_FALSE(ended.haldMayBeOn);
        EXPECT_TRUE(ended.temporaryVersionLeft.isEmpty());
        EXPECT_FALSE(QFile::exists(bridge.requestPath()));
        EXPECT_EQ(bridge.sim.state()["scene"].toObject()["project"].toObject(), before);
        if (!*c.refusal) {
            EXPECT_FALSE(ended.failure) << ended.failure->errorDescription().toStdString();
            EXPECT_EQ(versionCalls(bridge), kSwitchesAndRestore);
            continue;
        }
        ASSERT_TRUE(ended.failure);
        EXPECT_EQ(ended.failure->kind(), Kind::scriptError);
        EXPECT_EQ(ended.failure->errorDescription(), QString::fromUtf8(c.refusal));
        EXPECT_FALSE(plugin.sawRequest());
        EXPECT_EQ(versionCalls(bridge), QStringList());
    }
}

// The HALD node in the colour group's pre-clip graph, which no version holds: going back to the
// clip's own version leaves its switch as it is, so only Resolve's answer that it was switched off
// counts, in the capture program and in the program that puts the clip back after it. Without
// that answer the grade is told as not restored, naming the node, also beside a clip not put back.
TEST(AutoDisableCaptureSim, AHaldNodeInASharedGraphIsOffOnlyWhenResolveSaysSo) {
    const char* const groupHald = R"({"version": "20.2.0", "project": {
        "groups": [{"name": "Look", "preClip": [{"label": "HALD", "tools": ["OFX: Zelo Vantis"],
                                                  "enabled": false}]}],
        "timeline": {"currentItem": 0, "clips": [{"name": "A001", "group": "Look", "layers": [[
            {"label": "Curves", "tools": ["Custom Curves"]},
            {"label": "Soft", "tools": ["Blur"]},
            {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})";
    // The HALD node's switch-off, made by the capture program or by the put-back.
    const QByteArray haldOff = "if name == \"SetNodeEnabled\" and args == (1, False):\n";
    const QByteArray inPutBack = "if \"switched\" in sys._getframe(1).f_globals:\n";
    struct Case {
        const char* name;
        QByteArray before; // runs before each call
        QByteArray after;  // runs after each call
        const char* failing = "";
        bool confirmed = false;
        bool back = true; // the clip put back on its own version
    };
    // Resolve refusing to take the clip back to its own version.
    const QByteArray notBack =
        "if name == \"LoadVersionByName\" and args[0] == \"Version 1\":\n    return False\n";
    const Case cases[] = {
        {"Resolve switches it off", "", "", "", true},
        {"the switch-off answered False", haldOff + "    return False\n", ""},
        {"the switch-off raising", haldOff + "    raise RuntimeError('lost the connection')\n", ""},
        {"every switch refused", "", "", R"("failing": ["NodeGraph.SetNodeEnabled"], )"},
        {"the put-back's switch-off answered False after the capture was killed",
         inPutBack + "    " + haldOff + "        return False\n", kKilledAfterTheHaldSwitch},
        {"another node where the put-back looks after the capture was killed",
         inPutBack + "    if name == \"GetNodeLabel\":\n        return \"Other\"\n",
         kKilledAfterTheHaldSwitch},
        {"the switch-off answered False and the clip not put back",
         haldOff + "    return False\n" + notBack, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray scene =
            QString::fromUtf8(groupHald).insert(1, QString::fromUtf8(c.failing)).toUtf8();
        SimBridge bridge(scene.constData());
        ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
        QTemporaryDir root;
        const QString library =
            test::writeInterceptingLibrary(root.path(), bridge.lib(), "", c.before, c.after);
        PlugInThread plugin(bridge.requestPath(), true);
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), library);
        plugin.finish();

        EXPECT_EQ(ended.haldMayBeOn, !c.confirmed);
        const QString temporary = temporaryVersion(bridge);
        if (!c.back) {
            ASSERT_TRUE(ended.failure);
            EXPECT_EQ(ended.failure->kind(), Kind::cleanupFailed);
            EXPECT_EQ(ended.failure->errorDescription(),
                      QStringLiteral("Before you render, load the version \"Version 1\" of the "
                                     "clip \"A001\" in Resolve's Color page and delete its "
                                     "version \"") +
                          temporary +
                          QStringLiteral(
                              "\". The capture switched the HALD node on and the spatial effects "
                              "off there. Switch off the HALD node (Pre-Clip node 1, labeled "
                              "\"HALD\") as well: it lies in a graph that the clip shares with "
                              "other clips, and Resolve did not confirm that it was switched off. "
                              "Resolve could not be put back as it was before the capture: "
                              "Resolve did not go back to the version Version 1"));
            continue;
        }
        EXPECT_EQ(bridge.clip().value("currentVersion").toString(), QStringLiteral("Version 1"));
        EXPECT_EQ(versionNames(bridge), QStringList({QStringLiteral("Version 1")}));
        EXPECT_EQ(nodeSwitches(bridge.clip()), QStringList({"Curves on", "Soft on", "LUT on"}));
        if (c.confirmed) {
            EXPECT_FALSE(ended.failure) << ended.failure->errorDescription().toStdString();
            const QJsonObject project =
                bridge.sim.state()["scene"].toObject()["project"].toObject();
            EXPECT_FALSE(project["groups"][0]["preClip"][0]["enabled"].toBool(true));
            continue;
        }
        ASSERT_TRUE(ended.failure);
        EXPECT_EQ(ended.failure->kind(), Kind::cleanupFailed);
        EXPECT_EQ(ended.failure->errorDescription(),
                  QStringLiteral(
                      "Before you render, switch off the HALD node (Pre-Clip node 1, labeled "
                      "\"HALD\") in Resolve's Color page: it lies in a graph that the clip "
                      "\"A001\" shares with other clips, which keeps its switch whatever version "
                      "is loaded, and Resolve did not confirm that the capture switched it off "
                      "again. While it is on, every render of those clips shows the pattern."));
    }
}

// The program that puts the clip back fails once: killed before its load, raising right after
// the load before it looks, or stopped at its time limit on a slow Resolve whose load goes through
// after that. It is made again, and the second finds the clip back (or puts it back): no grade is
// told as lost, and the temporary version is gone.
TEST(AutoDisableCaptureSim, APutBackThatFailsOnceIsMadeAgain) {
    struct Case {
        const char* name;
        const char* atLoad; // runs once, in place of LoadVersionByName("Version 1", …)
    };
    const Case cases[] = {
        {"killed before its load", "os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"raising right after its load",
         "method(*args)\nraise RuntimeError('lost the connection to Resolve')\n"},
        {"a load that goes through after the time limit",
         "stopped = []\n"
         "signal.signal(signal.SIGTERM, lambda *ignored: stopped.append(True))\n"
         "while not stopped:\n"
         "    time.sleep(0.05)\n"
         "method(*args)\n"
         "os.kill(os.getpid(), signal.SIGKILL)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool timeLimit = std::string_view(c.atLoad).find("SIGTERM") != std::string_view::npos;
        // A busy machine may stop the capture program at the short limit before its switch, so
        // that it puts the clip back itself: again, with more time.
        for (auto limit = timeLimit ? std::chrono::milliseconds(8000) : 60s;; limit *= 2) {
            SimBridge bridge(movingPlayhead(kTwoClips, 1).constData(), test::shortLimits(limit));
            QTemporaryDir root;
            const QString marker = root.filePath(QStringLiteral("misbehaved"));
            const QString library = test::writeInterceptingLibrary(
                root.path(), bridge.lib(),
                "import time\nMARKER = " + pythonStringLiteral(marker).toUtf8() + "\n",
                "if name == \"LoadVersionByName\" and args[0] == \"Version 1\" and "
                "not os.path.exists(MARKER):\n"
                "    open(MARKER, \"w\").close()\n" +
                    test::detail::indented(c.atLoad, 4),
                kKilledAfterTheHaldSwitch);
            const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
                QStringLiteral("x"), bridge.requestPath(), library);
            if (!QFile::exists(marker) && limit < 60s)
                continue;

            EXPECT_TRUE(QFile::exists(marker));
            expectFailedWithNothingLeft(bridge, ended);
            EXPECT_EQ(nodeSwitches(bridge.clip(0)),
                      QStringList({"HALD off", "Soft on", "Curves on", "LUT on"}));
            break;
        }
    }
}

// The capture program is stopped before the clip ever loaded the temporary version, with the
// playhead moved to another clip: before Resolve made that version, or after (the clip on its own
// version, the temporary one in its list). Killed, or asked to stop. Nothing was switched and the
// clip is on its own version: what was made is deleted from the clip that carries it, and only
// the stop is told.
TEST(AutoDisableCaptureSim, AStopBeforeTheTemporaryVersionIsLoadedLeavesOnlyTheStopToTell) {
    struct Case {
        const char* name;
        QByteArray before; // runs before each call
    };
    const QByteArray atTemporaryLoad =
        "if name == \"LoadVersionByName\" and args[0].startswith(\"__tmp_vantis_\"):\n";
    const Case cases[] = {
        {"killed before the version is made",
         "if name == \"AddVersion\":\n    os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"asked to stop before the version is made",
         "if name == \"AddVersion\":\n    os.kill(os.getpid(), signal.SIGTERM)\n"
         "    time.sleep(60)\n"},
        {"killed after the version is made",
         atTemporaryLoad + "    os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"asked to stop after the version is made",
         atTemporaryLoad + "    os.kill(os.getpid(), signal.SIGTERM)\n    time.sleep(60)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString scene = QString::fromUtf8(kTwoClips);
        scene.insert(1,
                     QStringLiteral(R"("playheadMoves": [{"after": "TimelineItem.GetCurrentVersion",
            "to": 1}], )"));
        SimBridge bridge(scene.toUtf8().constData());
        ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
        const QJsonObject otherBefore = bridge.clip(1);
        QTemporaryDir root;
        const QString library = test::writeInterceptingLibrary(root.path(), bridge.lib(),
                                                               "import time\n", c.before, "");
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), library);

        expectFailedWithNothingLeft(bridge, ended);
        EXPECT_TRUE(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")).isEmpty());
        EXPECT_EQ(bridge.clip(1), otherBefore);
    }
}

// No clip of the timeline carries the temporary version any more (here Resolve leaves it out of
// every version list, as for a clip moved to another timeline): the put-back cannot be sure where
// the capture's changes are. Once the capture switched nodes, that is a grade not restored, naming
// the versions, the clip and the nodes to check; before any switch the grade is whole, and only a
// version that was made may be left.
TEST(AutoDisableCaptureSim, WithNoClipCarryingTheTemporaryVersionOnlyWhatIsKnownIsTold) {
    struct Case {
        const char* name;
        QByteArray kill; // run before each call
        bool switched;
        bool made;
    };
    const Case cases[] = {
        {"killed after the HALD switch", "", true, true},
        {"killed before the temporary version is loaded",
         "if name == \"LoadVersionByName\":\n    os.kill(os.getpid(), signal.SIGKILL)\n", false,
         true},
        {"stopped before the temporary version is made",
         "if name == \"AddVersion\":\n    os.kill(os.getpid(), signal.SIGKILL)\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBridge bridge(movingPlayhead(kTwoClips, 1).constData());
        QTemporaryDir root;
        const QString library = test::writeInterceptingLibrary(
            root.path(), bridge.lib(), "", c.kill,
            kKilledAfterTheHaldSwitch +
                "if name == \"GetVersionNameList\":\n"
                "    return [each for each in answer if not each.startswith(\"__tmp_vantis_\")]\n");
        const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
            QStringLiteral("x"), bridge.requestPath(), library);

        ASSERT_TRUE(ended.failure);
        const QString temporary = temporaryVersion(bridge);
        EXPECT_EQ(ended.haldMayBeOn, c.switched);
        if (c.switched) {
            EXPECT_EQ(ended.failure->kind(), Kind::cleanupFailed);
            EXPECT_EQ(
                ended.failure->errorDescription(),
                QStringLiteral("Before you render, find the clip \"A001\" in Resolve's Color "
                               "page, load its version \"Version 1\" and delete its version "
                               "\"") +
                    temporary +
                    QStringLiteral("\", then check that the HALD node (Clip L1 node 1) is "
                                   "off and that the spatial effects it switched off (Clip "
                                   "L1 node 2) are as they were before the capture. The "
                                   "capture may have switched the HALD node on and the spatial "
                                   "effects off in that version, but no clip of the timeline "
                                   "carries that version now, so the capture could not put "
                                   "it back."));
            continue;
        }
        EXPECT_NE(ended.failure->kind(), Kind::cleanupFailed)
            << ended.failure->errorDescription().toStdString();
        EXPECT_TRUE(bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled")).isEmpty());
        if (!c.made) {
            EXPECT_TRUE(ended.temporaryVersionLeft.isEmpty());
            continue;
        }
        EXPECT_EQ(ended.temporaryVersionLeft,
                  QStringLiteral("No clip of the timeline carries the temporary version \"") +
                      temporary +
                      QStringLiteral("\" that the capture made on the clip \"A001\": if a clip "
                                     "still does, load its version \"Version 1\" and delete \"") +
                      temporary + QStringLiteral("\" in Resolve's Color page."));
    }
}

// A program that ends without an outcome did not capture. The HALD node it switched on in the
// temporary version is not on where the clip is once the second program put the clip back.
TEST(AutoDisableCaptureSim, NoOutcomeIsNoCapture) {
    SimBridge bridge(kScene);
    QTemporaryDir root;
    const QString quitting = test::writeInterceptingLibrary(root.path(), bridge.lib(), "", "", R"(
if name == "SetNodeEnabled" and args == (1, True):
    sys.stdout.flush()
    os._exit(0)
)");
    const AutoDisableOutcome ended = bridge.connector.captureWithAutoDisable(
        QStringLiteral("x"), bridge.requestPath(), quitting);
    ASSERT_TRUE(ended.failure);
    EXPECT_EQ(ended.failure->errorDescription(),
              QStringLiteral("The capture inside Resolve ended without saying whether it "
                             "captured."));
    EXPECT_FALSE(ended.haldMayBeOn);
    // The second program put the clip back on its own version.
    EXPECT_EQ(bridge.clip().value("currentVersion").toString(), QStringLiteral("Version 1"));
    EXPECT_EQ(bridge.clip().value("versions").toArray().size(), 1);
}

TEST(AutoDisableCaptureSim, FailsBeforeOrWhileMakingTheTemporaryVersion) {
    SimBridge single(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"]},
                               {"label": "Soft", "tools": ["Blur"]}]]}]}}})");
    EXPECT_EQ(single.connector
                  .captureWithAutoDisable(QStringLiteral("x"), single.requestPath(), single.lib())
                  .failure->errorDescription(),
              QStringLiteral("Need at least 2 Zelo Vantis nodes (HALD Generator + LUT Generator) "
                             "for auto-disable capture"));
    EXPECT_TRUE(versionCalls(single).isEmpty());

    QString refusingAdd = QString::fromUtf8(kScene);
    refusingAdd.insert(1, QStringLiteral(R"("failing": ["TimelineItem.AddVersion"], )"));
    SimBridge noVersion(refusingAdd.toUtf8().constData());
    EXPECT_EQ(
        noVersion.connector
            .captureWithAutoDisable(QStringLiteral("x"), noVersion.requestPath(), noVersion.lib())
            .failure->errorDescription(),
        QStringLiteral("Failed to create temporary version"));
    EXPECT_EQ(versionCalls(noVersion), QStringList({R"(AddVersion ["TEMP",0])"}));
    EXPECT_FALSE(QFile::exists(noVersion.requestPath()));

    QString refusingLoad = QString::fromUtf8(kScene);
    refusingLoad.insert(1, QStringLiteral(R"("failing": ["TimelineItem.LoadVersionByName"], )"));
    SimBridge noLoad(refusingLoad.toUtf8().constData());
    const auto failure =
        noLoad.connector
            .captureWithAutoDisable(QStringLiteral("x"), noLoad.requestPath(), noLoad.lib())
            .failure;
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::scriptError);
    EXPECT_TRUE(
        failure->errorDescription().contains(QStringLiteral("Failed to load temporary version")));
    expectClipRestored(noLoad);

    // Resolve answers that it loaded the temporary version and stays on the clip's own: nothing
    // is switched there.
    SimBridge stays(kScene);
    QTemporaryDir root;
    const QString staying = test::writeInterceptingLibrary(
        root.path(), stays.lib(), "",
        "if name == \"LoadVersionByName\" and args[0].startswith(\"__tmp_vantis_\"):\n"
        "    return True\n",
        "");
    const auto notLoaded =
        stays.connector.captureWithAutoDisable(QStringLiteral("x"), stays.requestPath(), staying)
            .failure;
    ASSERT_TRUE(notLoaded);
    EXPECT_TRUE(
        notLoaded->errorDescription().contains(QStringLiteral("Failed to load temporary version")));
    EXPECT_TRUE(stays.calls(QStringLiteral("NodeGraph.SetNodeEnabled")).isEmpty());
    expectClipRestored(stays);
}

// Below Resolve 20 no node lists its tools, so the program cannot tell which nodes to switch off:
// it says so in the application's words, not with a traceback, before it touches any version or
// writes a request.
TEST(AutoDisableCaptureSim, BelowVersion20ItRefusesInWords) {
    SimBridge bridge(R"({"version": "19.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "HALD", "enabled": false}, {"label": "Blur"},
                               {"label": "LUT"}]]}]}}})");
    const auto failed = bridge.connector
                            .captureWithAutoDisable(QStringLiteral("OUTPUT_PATH=/x"),
                                                    bridge.requestPath(), bridge.lib())
                            .failure;
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->kind(), Kind::scriptError);
    EXPECT_EQ(failed->errorDescription(),
              QStringLiteral("Auto-Disable & Capture needs DaVinci Resolve 20 or later. Switch the "
                             "spatial effects off by hand, then capture again."));
    EXPECT_EQ(versionCalls(bridge), QStringList());
    EXPECT_FALSE(QFile::exists(bridge.requestPath()));
}

// On a full disk the request is published whole or not at all: a write that fails leaves no part
// of a request at its name (a truncated one still names a path, and the plug-in would capture to
// it), ends in the application's words rather than a traceback, and the node is switched back.
// The interpreter runs with a file size limit of 512 bytes, which fails the write as a full disk
// does.
TEST(AutoDisableCaptureSim, ARequestThatCannotBeWrittenWholeIsNeverPublished) {
    SimBridge bridge(kScene);
    const QString python = test::writeFile(bridge.sim.folder(), QStringLiteral("limited/python3"),
                                           "#!/bin/sh\nulimit -f 1 || exit 99\nexec '" +
                                               test::testPython().toUtf8() + "' \"$@\"\n",
                                           true);
    ResolveConnector connector(test::bridgePaths(bridge.sim.folder(), {python}),
                               test::shortLimits());
    connector.findInterpreter(QString());
    const QString requestText = QStringLiteral("OUTPUT_PATH=") + bridge.sim.folder() +
                                QStringLiteral("/out.cube\nLUT_TITLE=") + QString(4000, u'T') +
                                QStringLiteral("\nDECIMAL_PRECISION=6");

    const auto failed =
        connector.captureWithAutoDisable(requestText, bridge.requestPath(), bridge.lib()).failure;
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->kind(), Kind::scriptError);
    EXPECT_TRUE(failed->errorDescription().startsWith(
        QStringLiteral("Cannot write the capture request ") + bridge.requestPath() + ": "))
        << failed->errorDescription().toStdString();
    expectClipRestored(bridge);
    const QFileInfo request(bridge.requestPath());
    EXPECT_EQ(request.dir().entryList({request.fileName() + QLatin1Char('*')}, QDir::Files),
              QStringList());
    EXPECT_FALSE(QFile::exists(bridge.sim.folder() + QStringLiteral("/out.cube")));
}

} // namespace
} // namespace zv
