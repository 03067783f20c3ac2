/*
 * Serves a one-line JSON protocol over a scene. handle() dispatches on "op", logs scripting calls
 * with their objects named and returns a compact JSON reply. Calls that change the picture mark it
 * dirty and post one render to the event loop. The state, pixel and currentFrame readers settle
 * first, so they see the current picture even before that posted render runs. A render that sees
 * the plug-in consume a capture request schedules one more.
 */
#include "testing/resolve-sim/ResolveSim.h"

#include "testing/resolve-sim/GradeDocument.h"
#include "testing/resolve-sim/RenderChain.h"
#include "testing/resolve-sim/SceneWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace zv::sim {
namespace {

// The success envelope: {"result": value}.
QJsonObject answer(const QJsonValue& result) {
    return QJsonObject{{"result", result}};
}

// The error envelope, with the Python-style exception type and its message.
QJsonObject failure(const QString& type, const QString& message) {
    return QJsonObject{{"error", QJsonObject{{"type", type}, {"message", message}}}};
}

// Objects in the call log: the handle, the type and what the object is; the method list the
// client needs is left out.
QJsonValue forLog(const QJsonValue& value, const ScriptingApi& api) {
    // Walks arrays and plain objects recursively, so handles nested in call arguments and results
    // are named too.
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue& item : value.toArray())
            items.append(forLog(item, api));
        return items;
    }
    if (!value.isObject())
        return value;
    const QJsonObject obj = value.toObject();
    if (!obj.contains("$ref")) {
        QJsonObject mapped;
        for (auto it = obj.begin(); it != obj.end(); ++it)
            mapped.insert(it.key(), forLog(it.value(), api));
        return mapped;
    }
    // Every key but "$ref" is dropped and replaced by the type name and object name the API
    // reports for that handle.
    const int handle = obj.value("$ref").toInt();
    return QJsonObject{
        {"$ref", handle}, {"$type", api.typeNameOf(handle)}, {"object", api.objectName(handle)}};
}

QString kindName(CallOutcome::Kind kind) {
    switch (kind) {
    case CallOutcome::Kind::TypeError:
        return QStringLiteral("TypeError");
    case CallOutcome::Kind::AttributeError:
        return QStringLiteral("AttributeError");
    case CallOutcome::Kind::RuntimeError:
    case CallOutcome::Kind::Value:
        break;
    }
    // RuntimeError, Value and any unnamed kind all map to "RuntimeError".
    return QStringLiteral("RuntimeError");
}

} // namespace

// renderer_ is handed *plugins_, so the plugins pointer passed in must not be null and must
// already be moved in when renderer_ is built.
ResolveSim::ResolveSim(SimScene scene, std::unique_ptr<PluginNodeRenderer> plugins,
                       const QString& callLogPath, const QString& requestFolder, QObject* parent)
    : QObject(parent), scene_(std::move(scene)), plugins_(std::move(plugins)), renderer_(*plugins_),
      api_(scene_, *this), callLog_(callLogPath), requests_(requestFolder) {
    connect(&requests_, &RequestWatcher::requestArrived, this, &ResolveSim::onRequestArrived);
    // The start picture is rendered before anyone can reach the stand-in: a request written as
    // soon as it is ready must not meet a start render whose pattern is still off.
    render();
}

ResolveSim::~ResolveSim() = default;

// Coalesces changes: any number of calls in one event-loop turn post a single render.
void ResolveSim::scheduleRender() {
    dirty_ = true;
    if (renderPosted_)
        return;
    renderPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        renderPosted_ = false;
        // A render forced in the meantime clears dirty_, and this posted call then does nothing.
        settle();
    });
}

void ResolveSim::settle() {
    if (dirty_)
        render();
}

// Renders unconditionally, clearing dirty_ and counting every render, including the extra ones
// scheduled below.
void ResolveSim::render() {
    dirty_ = false;
    // Checked before rendering, to tell afterwards whether this render is the one that removed the
    // request file.
    const bool requestWaiting = QFile::exists(requests_.requestPath());
    RenderResult result = renderer_.render(scene_);
    lastFrame_ = std::make_shared<const Image>(std::move(result.image));
    renderProblems_ = result.problems;
    ++renderCount_;
    // The plug-in took the request in this render.
    if (requestWaiting && !QFile::exists(requests_.requestPath()) && api_.requestConsumed())
        scheduleRender();
}

// A request alone changes nothing Resolve would redraw; but while the HALD Generator draws its
// pattern, the program that switched it on may write the request only afterwards, so the stand-in
// renders again for it. While no pattern is shown a request waits for the next change, as in
// Resolve, instead of being captured from the ungraded picture.
void ResolveSim::onRequestArrived() {
    // With no pattern shown the request is only noted, and the next scene change renders for it.
    if (patternShown())
        scheduleRender();
}

// An enabled plug-in node whose "mode" is 0, or has no "mode" at all, counts as showing the
// pattern; disabled nodes do not.
bool ResolveSim::patternShown() const {
    const RenderChain chain = currentChain(scene_);
    for (const ChainGraph& g : chain.graphs)
        for (const Node& n : *g.graph)
            if (n.enabled && n.effect.kind == NodeEffect::Kind::Plugin &&
                n.effect.pluginParams.value(QStringLiteral("mode"), 0).toInt() == 0)
                return true;
    return false;
}

std::shared_ptr<const Image> ResolveSim::currentFrame() {
    settle();
    // Without a clip, a fresh 16 by 16 mid-grey frame is made on each call; lastFrame_ itself
    // stays empty.
    if (lastFrame_->empty()) // nothing to show: a grey frame, as an empty viewer
        return std::make_shared<const Image>(
            sourcePicture(SourcePicture{16, 16, std::array<float, 3>{0.5f, 0.5f, 0.5f}}));
    return lastFrame_;
}

QString ResolveSim::currentGrade() {
    return gradeDocument(scene_);
}

QByteArray ResolveSim::handle(const QByteArray& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line);
    const QJsonObject request = document.object();
    const QString op = request.value("op").toString();
    QJsonObject reply;
    // Text that is not a JSON object yields an empty request and op, so this check must come
    // first.
    if (!document.isObject()) {
        reply =
            failure(QStringLiteral("RuntimeError"), QStringLiteral("request is not a JSON object"));
    } else if (op == QLatin1String("scriptapp")) {
        const QString name = request.value("name").toString();
        const QJsonValue result =
            name == QLatin1String("Resolve") ? api_.resolveObject() : QJsonValue(QJsonValue::Null);
        callLog_.record(QJsonObject{{"call", "scriptapp"},
                                    {"object", "fusionscript"},
                                    {"args", QJsonArray{name}},
                                    {"result", forLog(result, api_)}});
        reply = answer(result);
    } else if (op == QLatin1String("call")) {
        reply = call(request).toObject();
    } else if (op == QLatin1String("state")) {
        settle();
        reply = answer(state());
    } else if (op == QLatin1String("pixel")) {
        settle();
        // A missing coordinate defaults to -1 and fails the range check; y counts rows from the
        // first row stored, as Image numbers them.
        const int x = request.value("x").toInt(-1);
        const int y = request.value("y").toInt(-1);
        const Image& image = *lastFrame_;
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            reply = failure(QStringLiteral("RuntimeError"),
                            QStringLiteral("no rendered pixel at %1, %2").arg(x).arg(y));
        } else {
            const float* p = image.pixel(x, y);
            reply = answer(QJsonArray{p[0], p[1], p[2], p[3]});
        }
    } else if (op == QLatin1String("render")) {
        // Renders even when nothing is dirty, and answers the new render count.
        render();
        reply = answer(renderCount_);
    } else if (op == QLatin1String("quit")) {
        reply = answer(true);
        // Emitted before the reply is returned, so whoever acts on the signal must still let the
        // reply go out.
        emit quitRequested();
    } else {
        reply = failure(QStringLiteral("RuntimeError"), QStringLiteral("unknown op \"") + op + '"');
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QJsonValue ResolveSim::call(const QJsonObject& request) {
    const int handle = request.value("ref").toInt();
    const QString method = request.value("method").toString();
    const QJsonArray args = request.value("args").toArray();
    const CallOutcome outcome = api_.call(handle, method, args);
    // Named before the call: a call may delete what it is called on.
    QJsonObject entry{{"call", api_.qualifiedName(handle, method)},
                      {"object", api_.objectName(handle)},
                      {"args", forLog(args, api_)}};
    QJsonObject reply;
    // Only value outcomes are answered as results; every other kind becomes an error envelope,
    // which the log entry copies.
    if (outcome.kind == CallOutcome::Kind::Value) {
        entry.insert("result", forLog(outcome.value, api_));
        reply = answer(outcome.value);
    } else {
        reply = failure(kindName(outcome.kind), outcome.message);
        entry.insert("error", reply.value("error"));
    }
    callLog_.record(entry);
    // A render is scheduled whenever the call reports a picture change, whatever the outcome kind.
    if (outcome.pictureChanged)
        scheduleRender();
    return reply;
}

// Does not settle by itself; handle() settles before calling it.
QJsonObject ResolveSim::state() {
    QJsonArray plugins;
    const RenderChain chain = currentChain(scene_);
    for (const ChainGraph& g : chain.graphs)
        for (std::size_t i = 0; i < g.graph->size(); ++i) {
            const Node& n = (*g.graph)[i];
            // Only plug-in nodes are listed, numbered from 1 within their graph as in the grade
            // document, each with the status the plug-in renderer reports for its node id.
            if (n.effect.kind == NodeEffect::Kind::Plugin)
                plugins.append(QJsonObject{{"graph", g.name},
                                           {"node", static_cast<int>(i + 1)},
                                           {"label", n.label},
                                           {"status", plugins_->status(n.id)}});
        }
    return QJsonObject{{"scene", writeScene(scene_)},
                       {"pluginNodes", plugins},
                       {"lutListRefreshCount", scene_.lutListRefreshCount},
                       {"renderCount", renderCount_},
                       {"renderProblems", QJsonArray::fromStringList(renderProblems_)},
                       {"requestPath", requests_.requestPath()}};
}

} // namespace zv::sim
