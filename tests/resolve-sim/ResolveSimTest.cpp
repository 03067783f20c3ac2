#include "testing/resolve-sim/ResolveSim.h"

#include "common/CaptureFiles.h"
#include "testing/resolve-sim/SceneReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace zv::sim {
namespace {

// A plug-in that remembers what each render saw; in LUT Generator mode it consumes a waiting
// request, as the real one does.
class FakePlugins final : public PluginNodeRenderer {
public:
    explicit FakePlugins(QString requestPath) : requestPath_(std::move(requestPath)) {}
    QStringList seen; // "HALD" or "LUT" plus "+request" when one was waiting
    QString render(int, const QString&, const QVariantMap& params, const Image& source,
                   Image& output) override {
        output = source;
        const bool lut = params.value(QStringLiteral("mode")).toInt() == 1;
        const bool waiting = QFile::exists(requestPath_);
        seen << QString::fromLatin1(lut ? "LUT" : "HALD") +
                    (waiting ? QStringLiteral("+request") : QString());
        if (lut && waiting)
            QFile::remove(requestPath_);
        return {};
    }

private:
    QString requestPath_;
};

class SimInProcess {
public:
    explicit SimInProcess(const QString& sceneJson) {
        const SceneReadResult scene = readScene(sceneJson.toUtf8(), folder.path(), "test");
        EXPECT_TRUE(scene.scene) << scene.error.toStdString();
        requestPath = folder.filePath(QString::fromLatin1(zv::kRequestFileName.data()));
        auto fake = std::make_unique<FakePlugins>(requestPath);
        plugins = fake.get();
        sim = std::make_unique<ResolveSim>(scene.scene ? *scene.scene : SimScene{}, std::move(fake),
                                           folder.filePath("calls.jsonl"), folder.path());
        resolve = ref(send(QJsonObject{{"op", "scriptapp"}, {"name", "Resolve"}}));
    }

    QJsonObject send(const QJsonObject& message) {
        return QJsonDocument::fromJson(
                   sim->handle(QJsonDocument(message).toJson(QJsonDocument::Compact)))
            .object();
    }
    QJsonObject call(int handle, const QString& method, const QJsonArray& args = {}) {
        return send(
            QJsonObject{{"op", "call"}, {"ref", handle}, {"method", method}, {"args", args}});
    }
    // The answer's result as compact JSON, for comparisons that print readably.
    static std::string result(const QJsonObject& answer) {
        return QJsonDocument(QJsonArray{answer.value("result")})
            .toJson(QJsonDocument::Compact)
            .toStdString();
    }
    static int ref(const QJsonObject& answer) {
        return answer.value("result").toObject().value("$ref").toInt();
    }
    // Follows a chain of argument-less calls from the Resolve object.
    int walk(const QStringList& methods) {
        int handle = resolve;
        for (const QString& m : methods)
            handle = ref(call(handle, m));
        return handle;
    }
    // The limit is for a stand-in that went wrong; no busy machine needs that long.
    bool waitFor(const std::function<bool()>& condition, int limitMs = 60000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return condition();
    }
    void writeRequest(const QByteArray& text) {
        QFile file(requestPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder;
    QString requestPath;
    FakePlugins* plugins = nullptr;
    std::unique_ptr<ResolveSim> sim;
    int resolve = 0;
};

const QString kCaptureScene = QStringLiteral(R"({"version": "20.0.0", "project": {"timeline": {
    "currentItem": 0, "clips": [{"source": {"width": 8, "height": 8}, "layers": [[
        {"label": "HALD", "enabled": false, "ofx": {"mode": 0}},
        {"label": "LUT", "ofx": {"mode": 1}}]]}]}}})");

// A request written while the HALD node is off waits (it would otherwise be captured from the
// ungraded picture); switching the node on renders and serves it; while the node is on, a new
// request is served without any further call.
TEST(ResolveSim, ServesARequestOnlyWhileThePatternIsShown) {
    SimInProcess s(kCaptureScene);
    EXPECT_EQ(s.sim->renderCount(), 1); // the start picture, before any request can be written
    EXPECT_EQ(s.plugins->seen.join(", ").toStdString(), "LUT");

    s.writeRequest("OUTPUT_PATH=/tmp/a.cube");
    QThread::msleep(100);
    s.waitFor([] { return false; }, 200);
    EXPECT_EQ(s.sim->renderCount(), 1);
    EXPECT_TRUE(QFile::exists(s.requestPath));

    const int graph = s.walk({"GetProjectManager", "GetCurrentProject", "GetCurrentTimeline",
                              "GetCurrentVideoItem", "GetNodeGraph"});
    EXPECT_EQ(s.result(s.call(graph, "SetNodeEnabled", {1, true})), "[true]");
    ASSERT_TRUE(s.waitFor([&] { return s.sim->renderCount() == 2; }));
    EXPECT_EQ(s.plugins->seen.join(", ").toStdString(), "LUT, HALD+request, LUT+request");
    EXPECT_FALSE(QFile::exists(s.requestPath));

    s.writeRequest("OUTPUT_PATH=/tmp/b.cube");
    ASSERT_TRUE(s.waitFor([&] { return s.sim->renderCount() == 3; }));
    EXPECT_FALSE(QFile::exists(s.requestPath));

    // Switching a node to the state it already has changes nothing and renders nothing.
    EXPECT_EQ(s.result(s.call(graph, "SetNodeEnabled", {1, true})), "[true]");
    s.waitFor([] { return false; }, 100);
    EXPECT_EQ(s.sim->renderCount(), 3);
}

struct Configured {
    const char* setting;  // scene keys added at the top
    const char* method;   // called on the Resolve object
    const char* expected; // the answer as compact JSON, or the error type
};

void PrintTo(const Configured& c, std::ostream* os) {
    *os << c.setting << " " << c.method;
}

class ConfiguredCalls : public ::testing::TestWithParam<Configured> {};

// The scene can make calls fail, raise or vanish, for tests of the programs' fallbacks.
TEST_P(ConfiguredCalls, AnswerAsTheSceneSays) {
    const Configured& c = GetParam();
    SimInProcess s(QStringLiteral(R"({"version": "19.1.3", %1 "project": {}})")
                       .arg(QString::fromUtf8(c.setting)));
    const QJsonObject answer = s.call(s.resolve, QString::fromUtf8(c.method));
    if (answer.contains("error"))
        EXPECT_EQ(answer.value("error").toObject().value("type").toString().toStdString(),
                  c.expected);
    else
        EXPECT_EQ(s.result(answer), std::string("[") + c.expected + "]");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfiguredCalls,
    ::testing::Values(
        Configured{"", "GetVersionString", "\"19.1.3\""},
        Configured{R"("failing": ["Resolve.GetVersionString"],)", "GetVersionString", "null"},
        Configured{R"("failing": ["Resolve.OpenPage"],)", "GetVersionString", "\"19.1.3\""},
        Configured{R"("raising": ["Resolve.GetVersion"],)", "GetVersion", "RuntimeError"},
        Configured{R"("missing": ["Resolve.GetVersion"],)", "GetVersion", "AttributeError"},
        Configured{"", "GetVersion", "[19,1,3,0,\"\"]"},
        Configured{"", "NoSuchCall", "AttributeError"}),
    [](const ::testing::TestParamInfo<Configured>& row) {
        return "Row" + std::to_string(row.index);
    });

// Objects tell the client which calls they offer: node tool lists arrived with Resolve 20, and a
// scene may take a call away; a program's hasattr depends on it.
TEST(ResolveSim, OffersToolListsFromVersion20) {
    for (const char* version : {"19.1.3", "20.0.0", "null"}) {
        SimInProcess s(
            QStringLiteral(R"({"version": %1, "project": {"timeline": {"clips": [
            {"layers": [[{"label": "A"}]]}]}}})")
                .arg(QString::fromLatin1(version).startsWith('n')
                         ? QStringLiteral("null")
                         : QLatin1Char('"') + QLatin1String(version) + QLatin1Char('"')));
        const int item = s.walk({"GetProjectManager", "GetCurrentProject", "GetCurrentTimeline"});
        const QJsonObject clips = s.call(item, "GetItemListInTrack", {"video", 1});
        const int clip = clips.value("result").toArray()[0].toObject().value("$ref").toInt();
        const QJsonArray methods =
            s.call(clip, "GetNodeGraph").value("result").toObject().value("$methods").toArray();
        EXPECT_EQ(methods.contains("GetToolsInNode"), QByteArray(version) != "19.1.3") << version;
        EXPECT_TRUE(methods.contains("SetNodeEnabled"));
    }
}

// The colourist moves the playhead while a program runs: the scene says after which call, and the
// current video item changes then, not before. A clip keeps its unique id whatever the playhead.
TEST(ResolveSim, MovesThePlayheadAfterTheCallTheSceneNames) {
    SimInProcess s(QStringLiteral(R"({"version": "20.0.0", "project": {"timeline": {
        "currentItem": 0, "clips": [{"layers": [[{"label": "A"}]]}, {"layers": [[]]}]}},
        "playheadMoves": [{"after": "NodeGraph.GetNodeLabel", "call": 2, "to": 1},
                          {"after": "NodeGraph.GetNumNodes", "to": null}]})"));
    const int timeline = s.walk({"GetProjectManager", "GetCurrentProject", "GetCurrentTimeline"});
    const int first = s.ref(s.call(timeline, "GetCurrentVideoItem"));
    const QString firstId = s.call(first, "GetUniqueId").value("result").toString();
    const int graph = s.ref(s.call(first, "GetNodeGraph", {1}));
    const auto current = [&] {
        return s.result(s.call(timeline, "GetCurrentVideoItem"));
    };
    const std::string onFirst = current();
    s.call(graph, "GetNodeLabel", {1});
    EXPECT_EQ(current(), onFirst);
    s.call(graph, "GetNodeLabel", {1});
    const int second = s.ref(s.call(timeline, "GetCurrentVideoItem"));
    EXPECT_NE(second, first);
    EXPECT_NE(s.call(second, "GetUniqueId").value("result").toString(), firstId);
    EXPECT_EQ(s.call(first, "GetUniqueId").value("result").toString(), firstId);
    s.call(graph, "GetNumNodes");
    EXPECT_EQ(current(), "[null]");
}

// Resolve 18 and later name each timeline item; a scene can take the call away.
TEST(ResolveSim, OffersUniqueIdsFromVersion18) {
    for (const auto& [setting, offered] :
         {std::pair{R"("version": "17.4.0",)", false}, std::pair{R"("version": "18.0.0",)", true},
          std::pair{R"("missing": ["TimelineItem.GetUniqueId"],)", false}}) {
        SimInProcess s(QStringLiteral(R"({%1 "project": {"timeline": {"currentItem": 0,
            "clips": [{"layers": [[]]}]}}})")
                           .arg(QString::fromUtf8(setting)));
        const int timeline =
            s.walk({"GetProjectManager", "GetCurrentProject", "GetCurrentTimeline"});
        const QJsonArray methods = s.call(timeline, "GetCurrentVideoItem")
                                       .value("result")
                                       .toObject()
                                       .value("$methods")
                                       .toArray();
        EXPECT_EQ(methods.contains("GetUniqueId"), offered) << setting;
    }
}

} // namespace
} // namespace zv::sim
