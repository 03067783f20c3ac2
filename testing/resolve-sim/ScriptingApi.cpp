/*
 * Simulates a scripting object model over a SimScene for a program under test. Objects reach the
 * program as handle objects carrying "$ref", "$type" and the "$methods" they offer at that moment.
 * ref() numbers them from 1 and keeps keys_ (handle minus one to Key) and handles_ (Key to handle)
 * in step, so one Key always gets the same handle. call() runs answer(), which checks the handle,
 * the method, its argument count and the scene's forced faults before dispatching through the
 * method table. Operations throw ScriptFault, which becomes the outcome's kind and message, and
 * they set pictureChanged_ when what the viewer shows changes. After each call on a known handle,
 * movePlayheadAfter counts it and applies the scene's scripted playhead moves.
 */
#include "testing/resolve-sim/ScriptingApi.h"

#include "testing/resolve-sim/StillExporter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv::sim {
namespace {

// Raised inside an operation; call() turns it into the outcome of that kind.
struct ScriptFault : std::runtime_error {
    // The kind given here becomes CallOutcome::kind in answer(); the message travels as what()
    // text.
    ScriptFault(CallOutcome::Kind k, const QString& message)
        : std::runtime_error(message.toStdString()), kind(k) {}
    CallOutcome::Kind kind;
};

// Used by the look-ups when a handle's object has left the scene, so a stale handle gives a
// RuntimeError such as "the clip no longer exists" instead of reaching removed data.
[[noreturn]] void gone(const QString& what) {
    throw ScriptFault(CallOutcome::Kind::RuntimeError, what + QStringLiteral(" no longer exists"));
}

// The only names OpenPage accepts; any other page answers False and leaves scene_.page as it was.
const QStringList kPages = {"media", "cut", "edit", "fusion", "color", "fairlight", "deliver"};

} // namespace

// The arguments of one call, checked as they are read: a program passing the wrong kind of value
// gets a TypeError naming the call and the argument, where Resolve would quietly answer None.
class ScriptingApi::Args {
public:
    // values_ is held by reference, so an Args must not outlive the array it was built from;
    // answer() builds it and drops it within one call.
    Args(const QJsonArray& values, QString call) : values_(values), call_(std::move(call)) {}

    qsizetype size() const { return values_.size(); }
    QJsonValue value(qsizetype i) const { return values_.at(i); }

    int integer(qsizetype i) const {
        const QJsonValue v = values_.at(i);
        const double n = v.toDouble(std::nan(""));
        // Accepts only whole numbers within a billion either way, which keeps the cast below
        // inside int: 3.0 gives 3, while 2.5, 1e12 or a text is a TypeError.
        if (!v.isDouble() || std::floor(n) != n || std::abs(n) > 1e9)
            wrong(i, QStringLiteral("a whole number"));
        return static_cast<int>(n);
    }
    QString text(qsizetype i) const {
        if (!values_.at(i).isString())
            wrong(i, QStringLiteral("a text"));
        return values_.at(i).toString();
    }
    bool flag(qsizetype i) const {
        const QJsonValue v = values_.at(i);
        if (v.isBool())
            return v.toBool();
        // Besides booleans, the numbers 0 and 1 are taken as False and True; 2 or 0.5 is a
        // TypeError.
        if (v.isDouble() && (v.toDouble() == 0.0 || v.toDouble() == 1.0))
            return v.toDouble() != 0.0;
        wrong(i, QStringLiteral("True or False"));
    }
    QJsonArray list(qsizetype i) const {
        if (!values_.at(i).isArray())
            wrong(i, QStringLiteral("a list"));
        return values_.at(i).toArray();
    }
    // An object handed back by the program: its handle, checked against the expected type.
    int handle(const QJsonValue& v, qsizetype i, const QString& expectedType) const {
        // Only the shape is checked here, an object with a numeric "$ref"; objectKey then checks
        // that the handle exists and has the expected type.
        const QJsonObject obj = v.toObject();
        if (!v.isObject() || !obj.value("$ref").isDouble())
            wrong(i, QStringLiteral("a ") + expectedType);
        return obj.value("$ref").toInt();
    }
    [[noreturn]] void wrong(qsizetype i, const QString& expected) const {
        // Arguments are numbered from 1 in the message, so index 1 reads
        // "Timeline.GetItemListInTrack: argument 2 must be a whole number".
        throw ScriptFault(CallOutcome::Kind::TypeError, call_ + QStringLiteral(": argument ") +
                                                            QString::number(i + 1) +
                                                            QStringLiteral(" must be ") + expected);
    }

private:
    const QJsonArray& values_;
    QString call_;
};

// One row of the method table: the type and name a program calls, the accepted range of argument
// counts, and the member that does the work.
struct ScriptingApi::Method {
    Type type;
    const char* name;
    int minArgs;
    int maxArgs;
    QJsonValue failValue; // what a call the scene marks as failing answers
    // Called through this pointer-to-member with the receiver's Key and the arguments, which are
    // checked as they are read.
    QJsonValue (ScriptingApi::*run)(const Key&, Args&);
};

const std::vector<ScriptingApi::Method>& ScriptingApi::methods() {
    using S = ScriptingApi;
    const QJsonValue none = QJsonValue::Null;
    // Built once on first use. The row order is also the order of each handle's "$methods" list.
    // Calls that answer True on success fail with False, and the rest fail with None.
    static const std::vector<Method> table = {
        {Type::Resolve, "GetVersion", 0, 0, none, &S::getVersion},
        {Type::Resolve, "GetVersionString", 0, 0, none, &S::getVersionString},
        {Type::Resolve, "GetProjectManager", 0, 0, none, &S::getProjectManager},
        {Type::Resolve, "OpenPage", 1, 1, false, &S::openPage},
        {Type::ProjectManager, "GetCurrentProject", 0, 0, none, &S::getCurrentProject},
        {Type::Project, "GetCurrentTimeline", 0, 0, none, &S::getCurrentTimeline},
        {Type::Project, "GetSetting", 0, 1, none, &S::getSetting},
        {Type::Project, "GetGallery", 0, 0, none, &S::getGallery},
        {Type::Project, "RefreshLUTList", 0, 0, false, &S::refreshLutList},
        {Type::Timeline, "GetCurrentVideoItem", 0, 0, none, &S::getCurrentVideoItem},
        {Type::Timeline, "GetItemListInTrack", 2, 2, none, &S::getItemListInTrack},
        {Type::Timeline, "GetTrackCount", 1, 1, none, &S::getTrackCount},
        {Type::Timeline, "GetNodeGraph", 0, 0, none, &S::timelineGetNodeGraph},
        {Type::Timeline, "GrabStill", 0, 0, none, &S::grabStill},
        {Type::Timeline, "GetName", 0, 0, none, &S::timelineGetName},
        {Type::TimelineItem, "GetNodeGraph", 0, 1, none, &S::clipGetNodeGraph},
        {Type::TimelineItem, "GetColorGroup", 0, 0, none, &S::getColorGroup},
        {Type::TimelineItem, "GetCurrentVersion", 0, 0, none, &S::getCurrentVersion},
        {Type::TimelineItem, "AddVersion", 2, 2, false, &S::addVersion},
        {Type::TimelineItem, "LoadVersionByName", 2, 2, false, &S::loadVersionByName},
        {Type::TimelineItem, "DeleteVersionByName", 2, 2, false, &S::deleteVersionByName},
        {Type::TimelineItem, "GetVersionNameList", 1, 1, none, &S::getVersionNameList},
        {Type::TimelineItem, "GetUniqueId", 0, 0, none, &S::getUniqueId},
        {Type::TimelineItem, "GetName", 0, 0, none, &S::clipGetName},
        {Type::ColorGroup, "GetPreClipNodeGraph", 0, 0, none, &S::getPreClipNodeGraph},
        {Type::ColorGroup, "GetPostClipNodeGraph", 0, 0, none, &S::getPostClipNodeGraph},
        {Type::Graph, "GetNumNodes", 0, 0, none, &S::getNumNodes},
        {Type::Graph, "GetNodeLabel", 1, 1, none, &S::getNodeLabel},
        {Type::Graph, "GetToolsInNode", 1, 1, none, &S::getToolsInNode},
        {Type::Graph, "SetNodeEnabled", 2, 2, false, &S::setNodeEnabled},
        {Type::Gallery, "GetCurrentStillAlbum", 0, 0, none, &S::getCurrentStillAlbum},
        {Type::Gallery, "SetCurrentStillAlbum", 1, 1, false, &S::setCurrentStillAlbum},
        {Type::Gallery, "GetGalleryStillAlbums", 0, 0, none, &S::getGalleryStillAlbums},
        {Type::Gallery, "CreateGalleryStillAlbum", 0, 0, none, &S::createGalleryStillAlbum},
        {Type::Gallery, "GetAlbumName", 1, 1, none, &S::getAlbumName},
        {Type::Gallery, "SetAlbumName", 2, 2, false, &S::setAlbumName},
        {Type::Gallery, "SetLabel", 2, 2, false, &S::gallerySetLabel},
        {Type::GalleryStillAlbum, "GetStills", 0, 0, none, &S::getStills},
        {Type::GalleryStillAlbum, "DeleteStills", 1, 1, false, &S::deleteStills},
        {Type::GalleryStillAlbum, "ExportStills", 4, 4, false, &S::exportStills},
        {Type::GalleryStillAlbum, "ImportStills", 1, 1, false, &S::importStills},
        {Type::GalleryStillAlbum, "GetLabel", 1, 1, none, &S::albumGetLabel},
        {Type::GalleryStillAlbum, "SetLabel", 2, 2, false, &S::albumSetLabel},
        {Type::GalleryStill, "SetLabel", 1, 1, false, &S::stillSetLabel},
    };
    return table;
}

// Graph is spelt "NodeGraph", so qualified names in the scene's method lists and in messages read
// like "NodeGraph.SetNodeEnabled".
QString ScriptingApi::typeName(Type type) {
    switch (type) {
    case Type::Resolve:
        return QStringLiteral("Resolve");
    case Type::ProjectManager:
        return QStringLiteral("ProjectManager");
    case Type::Project:
        return QStringLiteral("Project");
    case Type::Timeline:
        return QStringLiteral("Timeline");
    case Type::TimelineItem:
        return QStringLiteral("TimelineItem");
    case Type::ColorGroup:
        return QStringLiteral("ColorGroup");
    case Type::Graph:
        return QStringLiteral("NodeGraph");
    case Type::Gallery:
        return QStringLiteral("Gallery");
    case Type::GalleryStillAlbum:
        return QStringLiteral("GalleryStillAlbum");
    case Type::GalleryStill:
        return QStringLiteral("GalleryStill");
    }
    // Reached only by values outside the enum.
    return {};
}

// Rebuilds the full list of qualified names on every call and searches it.
bool isScriptingMethod(const QString& qualifiedName) {
    return ScriptingApi::methodTable().contains(qualifiedName);
}

QStringList ScriptingApi::methodTable() {
    QStringList names;
    // Methods sharing a name, such as GetName or SetLabel, stay apart because each entry is
    // prefixed with its type.
    for (const Method& m : methods())
        names << typeName(m.type) + QLatin1Char('.') + QLatin1String(m.name);
    return names;
}

ScriptingApi::ScriptingApi(SimScene& scene, PictureSource& pictures)
    : scene_(scene), pictures_(pictures) {}

// A linear search matching both type and name; the pointer refers into the static table, so it
// stays valid after the call.
const ScriptingApi::Method* ScriptingApi::findMethod(Type type, const QString& name) const {
    for (const Method& m : methods())
        if (m.type == type && name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Whether the object offers the method: the scene may take calls away, the timeline may lack a
// graph, and node tool lists arrived with Resolve 20.
bool ScriptingApi::offered(const Method& m) const {
    // The scene's missing list overrides every other rule.
    const QString name = typeName(m.type) + QLatin1Char('.') + QLatin1String(m.name);
    if (scene_.missing.contains(name))
        return false;
    if (name == QLatin1String("NodeGraph.GetToolsInNode"))
        return !scene_.version || (*scene_.version)[0] >= 20;
    if (name == QLatin1String("TimelineItem.GetUniqueId"))
        return !scene_.version || (*scene_.version)[0] >= 18;
    // Also false when the project or timeline is absent.
    if (name == QLatin1String("Timeline.GetNodeGraph"))
        return scene_.project && scene_.project->timeline && scene_.project->timeline->offersGraph;
    return true;
}

QJsonValue ScriptingApi::ref(const Key& key) {
    // A new Key gets the next handle, keys_.size() + 1, and is appended so keys_[handle - 1] finds
    // it again; a Key seen before keeps its first handle. If Resolve and then ProjectManager are
    // handed out, they get 1 and 2, and asking for the ProjectManager again answers 2.
    auto [it, added] = handles_.try_emplace(key, static_cast<int>(keys_.size()) + 1);
    if (added)
        keys_.push_back(key);
    // "$methods" is rebuilt at each hand-out from offered(), so it follows the missing list and
    // version as they stand at that moment.
    QJsonArray names;
    for (const Method& m : methods())
        if (m.type == key.type && offered(m))
            names.append(QString::fromLatin1(m.name));
    return QJsonObject{{"$ref", it->second}, {"$type", typeName(key.type)}, {"$methods", names}};
}

QJsonValue ScriptingApi::refOrNull(const std::optional<Key>& key) {
    return key ? ref(*key) : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::resolveObject() {
    return ref(Key{Type::Resolve});
}

QString ScriptingApi::qualifiedName(int handle, const QString& method) const {
    return typeNameOf(handle) + QLatin1Char('.') + method;
}

// Handles outside 1..keys_.size() give "?" rather than indexing out of range.
QString ScriptingApi::typeNameOf(int handle) const {
    if (handle < 1 || handle > static_cast<int>(keys_.size()))
        return QStringLiteral("?");
    return typeName(keys_[handle - 1].type);
}

// Names follow the scene file (clips by index, groups and albums by name, stills by position) as
// things stand at the call, so a test can tell which graph or still a program touched.
QString ScriptingApi::objectName(int handle) const {
    if (handle < 1 || handle > static_cast<int>(keys_.size()))
        return QStringLiteral("unknown object");
    const Key& k = keys_[handle - 1];
    const Project* p = scene_.project ? &*scene_.project : nullptr;
    const auto groupName = [p](int index) {
        return p && index >= 0 && index < static_cast<int>(p->groups.size())
                   ? QStringLiteral("group \"") + p->groups[index].name + QLatin1Char('"')
                   : QStringLiteral("group ?");
    };
    const auto albumName = [](const StillAlbum& a) {
        return QStringLiteral("album \"") + a.name + QLatin1Char('"');
    };
    switch (k.type) {
    case Type::TimelineItem:
        return QStringLiteral("clips[%1]").arg(k.a);
    case Type::ColorGroup:
        return groupName(k.a);
    case Type::Graph:
        switch (static_cast<GraphKind>(k.b)) {
        case GraphKind::ClipLayer:
            // Layers count from 1, so "clips[0] layer 1" is the first clip's first layer.
            return QStringLiteral("clips[%1] layer %2").arg(k.a).arg(k.c);
        case GraphKind::GroupPreClip:
            return groupName(k.a) + QStringLiteral(" pre-clip");
        case GraphKind::GroupPostClip:
            return groupName(k.a) + QStringLiteral(" post-clip");
        case GraphKind::Timeline:
            return QStringLiteral("timeline");
        }
        break;
    case Type::GalleryStillAlbum:
    case Type::GalleryStill:
        // Albums and stills are found by id across the whole gallery, so a renamed album shows its
        // new name. Still positions count from 1: the second still reads "still 2 of album ...".
        if (p && p->gallery)
            for (const StillAlbum& a : p->gallery->albums) {
                if (k.type == Type::GalleryStillAlbum && a.id == k.a)
                    return albumName(a);
                for (std::size_t i = 0; i < a.stills.size(); ++i)
                    if (k.type == Type::GalleryStill && a.stills[i].id == k.a)
                        return QStringLiteral("still %1 of ").arg(i + 1) + albumName(a);
            }
        // No gallery, or nothing left with that id, means the object has been removed.
        return k.type == Type::GalleryStill ? QStringLiteral("deleted still")
                                            : QStringLiteral("deleted album");
    default:
        break;
    }
    return typeName(k.type);
}

CallOutcome ScriptingApi::call(int handle, const QString& method, const QJsonArray& values) {
    // The answer is computed before the count is bumped, so the call itself still sees the old
    // playhead and a scheduled move affects only later calls. Failed and raising calls count too,
    // but a call on an unknown handle does not.
    CallOutcome outcome = answer(handle, method, values);
    if (handle >= 1 && handle <= static_cast<int>(keys_.size()))
        movePlayheadAfter(typeName(keys_[handle - 1].type) + QLatin1Char('.') + method, outcome);
    return outcome;
}

bool ScriptingApi::requestConsumed() {
    CallOutcome outcome;
    // Counts kRequestConsumed as if it were a call, so scene moves tied to that name fire the same
    // way; the answer tells whether any fired.
    movePlayheadAfter(QString::fromLatin1(kRequestConsumed), outcome);
    return outcome.pictureChanged;
}

void ScriptingApi::movePlayheadAfter(const QString& call, CallOutcome& outcome) {
    // The count is bumped first, so move.call counts from 1: a move after "Timeline.GetName" with
    // call 2 fires on the second GetName only. When several moves match the same count, all run
    // and the last one sets currentItem.
    const int count = ++scene_.callCounts[call];
    for (const PlayheadMove& move : scene_.playheadMoves) {
        // Without a project or timeline a matching move is skipped, but the call has still been
        // counted.
        if (move.after != call || move.call != count || !scene_.project ||
            !scene_.project->timeline)
            continue;
        scene_.project->timeline->currentItem = move.to;
        // The viewer shows the clip under the playhead.
        outcome.pictureChanged = true;
    }
}

CallOutcome ScriptingApi::answer(int handle, const QString& method, const QJsonArray& values) {
    CallOutcome outcome;
    if (handle < 1 || handle > static_cast<int>(keys_.size())) {
        outcome.kind = CallOutcome::Kind::RuntimeError;
        outcome.message = QStringLiteral("unknown object handle ") + QString::number(handle);
        return outcome;
    }
    const Key key = keys_[handle - 1];
    const QString name = typeName(key.type) + QLatin1Char('.') + method;
    // A method of another type, or one the scene or version withholds, is an AttributeError such
    // as "'Timeline' object has no attribute 'GetUniqueId'".
    const Method* m = findMethod(key.type, method);
    if (!m || !offered(*m)) {
        outcome.kind = CallOutcome::Kind::AttributeError;
        outcome.message =
            QStringLiteral("'%1' object has no attribute '%2'").arg(typeName(key.type), method);
        return outcome;
    }
    // This runs before the scene's forced faults, so a wrong argument count is a TypeError even
    // for a method set to raise or fail, for example "TimelineItem.GetNodeGraph takes 0 to 1
    // arguments, not 2".
    if (values.size() < m->minArgs || values.size() > m->maxArgs) {
        outcome.kind = CallOutcome::Kind::TypeError;
        outcome.message = name + QStringLiteral(" takes ") +
                          (m->minArgs == m->maxArgs
                               ? QString::number(m->minArgs)
                               : QStringLiteral("%1 to %2").arg(m->minArgs).arg(m->maxArgs)) +
                          QStringLiteral(" arguments, not ") + QString::number(values.size());
        return outcome;
    }
    // raisingWith is checked before raising, so when a name is in both, the scene's own message
    // wins.
    if (const auto said = scene_.raisingWith.find(name); said != scene_.raisingWith.end()) {
        outcome.kind = CallOutcome::Kind::RuntimeError;
        outcome.message = *said;
        return outcome;
    }
    if (scene_.raising.contains(name)) {
        outcome.kind = CallOutcome::Kind::RuntimeError;
        outcome.message = name + QStringLiteral(" failed (the scene makes it raise)");
        return outcome;
    }
    // A failing call answers the table's failValue without running, so no state changes and
    // pictureChanged stays false.
    if (scene_.failing.contains(name)) {
        outcome.value = m->failValue;
        return outcome;
    }
    // Reset for each call so the outcome reports only this call's change; version loads and node
    // switches set it.
    pictureChanged_ = false;
    try {
        Args args(values, name);
        outcome.value = (this->*(m->run))(key, args);
    } catch (const ScriptFault& fault) {
        // A ScriptFault from an argument check or a look-up becomes this outcome's kind and
        // message.
        outcome.kind = fault.kind;
        outcome.message = QString::fromStdString(fault.what());
    }
    outcome.pictureChanged = pictureChanged_;
    return outcome;
}

// ---- look-ups

Project& ScriptingApi::project() {
    // Each look-up raises through gone() when a level is absent, so an operation can use the
    // reference it gets without further checks.
    if (!scene_.project)
        gone(QStringLiteral("the project"));
    return *scene_.project;
}

Timeline& ScriptingApi::timeline() {
    Project& p = project();
    if (!p.timeline)
        gone(QStringLiteral("the timeline"));
    return *p.timeline;
}

Clip& ScriptingApi::clip(const Key& key) {
    Timeline& t = timeline();
    // Clip keys are checked only against the current clip count.
    if (key.a < 0 || key.a >= static_cast<int>(t.clips.size()))
        gone(QStringLiteral("the clip"));
    return t.clips[key.a];
}

// Unlike the look-ups above, a missing layer, group or graph answers nullptr so callers can answer
// None; a missing project, timeline or clip still raises.
NodeGraph* ScriptingApi::findGraph(const Key& key) {
    switch (static_cast<GraphKind>(key.b)) {
    case GraphKind::ClipLayer: {
        Clip& c = clip(Key{Type::TimelineItem, key.a});
        // A layer graph follows the clip's current version, so after LoadVersionByName the same
        // handle reaches the layers of the newly loaded version. Layers run from 1.
        GradeVersion& v = c.versions[c.currentVersion];
        if (key.c < 1 || key.c > static_cast<int>(v.layers.size()))
            return nullptr;
        return &v.layers[key.c - 1];
    }
    case GraphKind::GroupPreClip:
    case GraphKind::GroupPostClip: {
        Project& p = project();
        if (key.a < 0 || key.a >= static_cast<int>(p.groups.size()))
            return nullptr;
        ColorGroup& g = p.groups[key.a];
        auto& graph =
            static_cast<GraphKind>(key.b) == GraphKind::GroupPreClip ? g.preClip : g.postClip;
        return graph ? &*graph : nullptr;
    }
    case GraphKind::Timeline: {
        Timeline& t = timeline();
        return t.graph ? &*t.graph : nullptr;
    }
    }
    return nullptr;
}

// Used on handles already given out: a graph that has gone since then is a RuntimeError.
NodeGraph& ScriptingApi::graph(const Key& key) {
    NodeGraph* g = findGraph(key);
    if (!g)
        gone(QStringLiteral("the node graph"));
    return *g;
}

Gallery& ScriptingApi::gallery() {
    Project& p = project();
    if (!p.gallery)
        gone(QStringLiteral("the gallery"));
    return *p.gallery;
}

// Albums are matched by id, not position, so their handles survive albums being added; no match
// raises.
StillAlbum& ScriptingApi::album(const Key& key) {
    for (StillAlbum& a : gallery().albums)
        if (a.id == key.a)
            return a;
    gone(QStringLiteral("the still album"));
}

// Searches every album; {nullptr, 0} means no album holds that still, and each caller decides
// whether that is False or an error.
std::tuple<StillAlbum*, std::size_t> ScriptingApi::findStill(int stillId) {
    for (StillAlbum& a : gallery().albums)
        for (std::size_t i = 0; i < a.stills.size(); ++i)
            if (a.stills[i].id == stillId)
                return {&a, i};
    return {nullptr, 0};
}

// ---- Resolve, project manager, project

QJsonValue ScriptingApi::getVersion(const Key&, Args&) {
    // With no version in the scene the answer is an empty list; otherwise it is major, minor and
    // patch followed by 0 and an empty text.
    if (!scene_.version)
        return QJsonArray{};
    const auto& v = *scene_.version;
    return QJsonArray{v[0], v[1], v[2], 0, QString()};
}

QJsonValue ScriptingApi::getVersionString(const Key&, Args&) {
    if (!scene_.version)
        return QString();
    const auto& v = *scene_.version;
    return QStringLiteral("%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]);
}

QJsonValue ScriptingApi::getProjectManager(const Key&, Args&) {
    return ref(Key{Type::ProjectManager});
}

QJsonValue ScriptingApi::openPage(const Key&, Args& args) {
    const QString page = args.text(0);
    if (!kPages.contains(page))
        return false;
    scene_.page = page;
    return true;
}

QJsonValue ScriptingApi::getCurrentProject(const Key&, Args&) {
    return scene_.project ? ref(Key{Type::Project}) : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::getCurrentTimeline(const Key&, Args&) {
    return project().timeline ? ref(Key{Type::Timeline}) : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::getSetting(const Key&, Args& args) {
    const Project& p = project();
    if (args.size() == 0) {
        QJsonObject all;
        for (auto it = p.settings.begin(); it != p.settings.end(); ++it)
            all.insert(it.key(), it.value());
        return all;
    }
    // With a name, answers that one setting; with no argument, the whole settings map as an
    // object.
    return p.settings.value(args.text(0));
}

QJsonValue ScriptingApi::getGallery(const Key&, Args&) {
    return project().gallery ? ref(Key{Type::Gallery}) : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::refreshLutList(const Key&, Args&) {
    // Called only so that a missing project raises; the count lets tests see how often the list
    // was refreshed.
    project();
    ++scene_.lutListRefreshCount;
    return true;
}

// ---- timeline and clips

QJsonValue ScriptingApi::getCurrentVideoItem(const Key&, Args&) {
    const Timeline& t = timeline();
    // A negative currentItem means nothing is under the playhead and answers None.
    return refOrNull(t.currentItem >= 0 ? std::optional<Key>(Key{Type::TimelineItem, t.currentItem})
                                        : std::nullopt);
}

QJsonValue ScriptingApi::getUniqueId(const Key& key, Args&) {
    return clip(key).uniqueId;
}

QJsonValue ScriptingApi::clipGetName(const Key& key, Args&) {
    return clip(key).name;
}

QJsonValue ScriptingApi::timelineGetName(const Key&, Args&) {
    return timeline().name;
}

QJsonValue ScriptingApi::getItemListInTrack(const Key&, Args& args) {
    const QString trackType = args.text(0);
    const int index = args.integer(1);
    QJsonArray items;
    // Only video track 1 holds clips, with handles in clip order; any other track type or index
    // answers an empty list.
    if (trackType == QLatin1String("video") && index == 1)
        for (int i = 0; i < static_cast<int>(timeline().clips.size()); ++i)
            items.append(ref(Key{Type::TimelineItem, i}));
    return items;
}

// The scene's clips are video track 1; there are no other tracks.
QJsonValue ScriptingApi::getTrackCount(const Key&, Args& args) {
    const QString trackType = args.text(0);
    // Called only for its check, so a missing timeline raises even though the count does not
    // depend on it.
    timeline();
    return trackType == QLatin1String("video") ? 1 : 0;
}

QJsonValue ScriptingApi::timelineGetNodeGraph(const Key&, Args&) {
    const Timeline& t = timeline();
    return t.graph ? ref(Key{Type::Graph, 0, static_cast<int>(GraphKind::Timeline)})
                   : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::grabStill(const Key&, Args&) {
    Project& p = project();
    // Without a gallery, a current album, a timeline or any clip, nothing is grabbed and the
    // answer is None. A current album id that matches no album raises through album().
    if (!p.gallery || p.gallery->currentAlbum < 0 || !p.timeline || p.timeline->clips.empty())
        return QJsonValue::Null;
    StillAlbum& target = album(Key{Type::GalleryStillAlbum, p.gallery->currentAlbum});
    Still still;
    still.id = scene_.newId();
    // The still takes the frame and grade the picture source reports at this moment.
    still.frame = pictures_.currentFrame();
    still.grade = pictures_.currentGrade();
    target.stills.push_back(still);
    return ref(Key{Type::GalleryStill, still.id});
}

QJsonValue ScriptingApi::clipGetNodeGraph(const Key& key, Args& args) {
    // The layer defaults to 1 when omitted. clip(key) makes a removed clip raise, while a layer
    // the current version lacks answers None.
    const int layer = args.size() > 0 ? args.integer(0) : 1;
    const Key graphKey{Type::Graph, key.a, static_cast<int>(GraphKind::ClipLayer), layer};
    clip(key);
    return findGraph(graphKey) ? ref(graphKey) : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::getColorGroup(const Key& key, Args&) {
    const Clip& c = clip(key);
    const Project& p = project();
    // An empty group name matches no group, and the first group whose name equals the clip's group
    // wins.
    for (int i = 0; i < static_cast<int>(p.groups.size()); ++i)
        if (!c.group.isEmpty() && p.groups[i].name == c.group)
            return ref(Key{Type::ColorGroup, i});
    return QJsonValue::Null;
}

QJsonValue ScriptingApi::getCurrentVersion(const Key& key, Args&) {
    const Clip& c = clip(key);
    const GradeVersion& v = c.versions[c.currentVersion];
    // The answer looks like {"versionName": "Version 1", "versionType": 0}.
    return QJsonObject{{"versionName", v.name}, {"versionType", v.type}};
}

namespace {

// Name and type must both match, so one name can exist once as type 0 and once as type 1; the
// answer is -1 when there is no match.
int findVersion(const Clip& c, const QString& name, int type) {
    for (std::size_t i = 0; i < c.versions.size(); ++i)
        if (c.versions[i].name == name && c.versions[i].type == type)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// A new version starts as a copy of the current one (its nodes get new ids, so a plug-in node
// in it is a new instance); the current version stays current until a load.
QJsonValue ScriptingApi::addVersion(const Key& key, Args& args) {
    Clip& c = clip(key);
    const QString name = args.text(0);
    const int type = args.integer(1);
    // An empty name, a type other than 0 or 1, or a name already used for that type answers False
    // and adds nothing.
    if (name.isEmpty() || (type != 0 && type != 1) || findVersion(c, name, type) >= 0)
        return false;
    GradeVersion copy = c.versions[c.currentVersion];
    copy.name = name;
    copy.type = type;
    for (NodeGraph& layer : copy.layers)
        for (Node& n : layer)
            n.id = scene_.newId();
    c.versions.push_back(std::move(copy));
    return true;
}

QJsonValue ScriptingApi::loadVersionByName(const Key& key, Args& args) {
    Clip& c = clip(key);
    const int index = findVersion(c, args.text(0), args.integer(1));
    if (index < 0)
        return false;
    // Only a real switch changes the picture; loading the version that is already current answers
    // True with no change.
    pictureChanged_ = index != c.currentVersion;
    c.currentVersion = index;
    return true;
}

QJsonValue ScriptingApi::getVersionNameList(const Key& key, Args& args) {
    const Clip& c = clip(key);
    // Only versions of the asked type are listed, in stored order; a type with none, or any other
    // number, gives an empty list.
    const int type = args.integer(0);
    QJsonArray names;
    for (const GradeVersion& v : c.versions)
        if (v.type == type)
            names.append(v.name);
    return names;
}

// The current version cannot be deleted: the clip would be left without a grade.
QJsonValue ScriptingApi::deleteVersionByName(const Key& key, Args& args) {
    Clip& c = clip(key);
    const int index = findVersion(c, args.text(0), args.integer(1));
    if (index < 0 || index == c.currentVersion)
        return false;
    c.versions.erase(c.versions.begin() + index);
    // Removing an earlier version shifts the current one down a place, so currentVersion keeps
    // naming the same version: with [A, B, C] and C current at 2, deleting A leaves [B, C] with
    // current 1.
    if (c.currentVersion > index)
        --c.currentVersion;
    return true;
}

QJsonValue ScriptingApi::getPreClipNodeGraph(const Key& key, Args&) {
    // A group index out of range, or a group without this graph, answers None.
    const Key graphKey{Type::Graph, key.a, static_cast<int>(GraphKind::GroupPreClip)};
    return findGraph(graphKey) ? ref(graphKey) : QJsonValue(QJsonValue::Null);
}

QJsonValue ScriptingApi::getPostClipNodeGraph(const Key& key, Args&) {
    const Key graphKey{Type::Graph, key.a, static_cast<int>(GraphKind::GroupPostClip)};
    return findGraph(graphKey) ? ref(graphKey) : QJsonValue(QJsonValue::Null);
}

// ---- node graphs: nodes count from 1

QJsonValue ScriptingApi::getNumNodes(const Key& key, Args&) {
    return static_cast<int>(graph(key).size());
}

QJsonValue ScriptingApi::getNodeLabel(const Key& key, Args& args) {
    const NodeGraph& g = graph(key);
    const int i = args.integer(0);
    // Node numbers outside 1..count answer None rather than raising.
    if (i < 1 || i > static_cast<int>(g.size()))
        return QJsonValue::Null;
    return g[i - 1].label;
}

QJsonValue ScriptingApi::getToolsInNode(const Key& key, Args& args) {
    const NodeGraph& g = graph(key);
    const int i = args.integer(0);
    // A node with an empty tool list also answers None.
    if (i < 1 || i > static_cast<int>(g.size()) || g[i - 1].tools.isEmpty())
        return QJsonValue::Null;
    return QJsonArray::fromStringList(g[i - 1].tools);
}

QJsonValue ScriptingApi::setNodeEnabled(const Key& key, Args& args) {
    NodeGraph& g = graph(key);
    const int i = args.integer(0);
    // Both arguments are read before the range check, so a bad flag is a TypeError even for a node
    // number that is out of range.
    const bool on = args.flag(1);
    if (i < 1 || i > static_cast<int>(g.size()))
        return false;
    // The picture changes only when the node's state really flips; setting it to its current state
    // answers True with no change.
    pictureChanged_ = g[i - 1].enabled != on;
    g[i - 1].enabled = on;
    return true;
}

// ---- gallery, albums and stills

QJsonValue ScriptingApi::getCurrentStillAlbum(const Key&, Args&) {
    const Gallery& g = gallery();
    // currentAlbum holds an album id, and a negative value means there is no current album.
    return g.currentAlbum < 0 ? QJsonValue(QJsonValue::Null)
                              : ref(Key{Type::GalleryStillAlbum, g.currentAlbum});
}

QJsonValue ScriptingApi::setCurrentStillAlbum(const Key&, Args& args) {
    const Key target = objectArg(args, 0, Type::GalleryStillAlbum);
    // objectArg checks the handle's type first; album() then raises if that album has been
    // removed.
    gallery().currentAlbum = album(target).id;
    return true;
}

QJsonValue ScriptingApi::getGalleryStillAlbums(const Key&, Args&) {
    QJsonArray albums;
    for (const StillAlbum& a : gallery().albums)
        albums.append(ref(Key{Type::GalleryStillAlbum, a.id}));
    return albums;
}

QJsonValue ScriptingApi::createGalleryStillAlbum(const Key&, Args&) {
    Gallery& g = gallery();
    StillAlbum a;
    a.id = scene_.newId();
    // Names count the albums after adding, so with two albums the new one is "Stills 3". The new
    // album does not become current.
    a.name = QStringLiteral("Stills ") + QString::number(g.albums.size() + 1);
    g.albums.push_back(a);
    return ref(Key{Type::GalleryStillAlbum, a.id});
}

QJsonValue ScriptingApi::getAlbumName(const Key&, Args& args) {
    return album(objectArg(args, 0, Type::GalleryStillAlbum)).name;
}

QJsonValue ScriptingApi::setAlbumName(const Key&, Args& args) {
    StillAlbum& a = album(objectArg(args, 0, Type::GalleryStillAlbum));
    a.name = args.text(1);
    return true;
}

QJsonValue ScriptingApi::gallerySetLabel(const Key&, Args& args) {
    const Key still = objectArg(args, 0, Type::GalleryStill);
    const QString label = args.text(1);
    // A still removed since its handle was given out answers False here, while
    // GalleryStill.SetLabel raises in the same case.
    auto [owner, index] = findStill(still.a);
    if (!owner)
        return false;
    owner->stills[index].label = label;
    return true;
}

QJsonValue ScriptingApi::getStills(const Key& key, Args&) {
    QJsonArray stills;
    for (const Still& s : album(key).stills)
        stills.append(ref(Key{Type::GalleryStill, s.id}));
    return stills;
}

namespace {

// The positions in the album of the stills a program passed; none when one is not in it.
std::optional<std::vector<std::size_t>> positionsIn(const StillAlbum& album,
                                                    const std::vector<int>& stillIds) {
    // Positions come back in argument order, with repeats kept; a single id missing from this
    // album voids the whole list.
    std::vector<std::size_t> positions;
    for (int id : stillIds) {
        auto it = std::find_if(album.stills.begin(), album.stills.end(),
                               [id](const Still& s) { return s.id == id; });
        if (it == album.stills.end())
            return std::nullopt;
        positions.push_back(static_cast<std::size_t>(it - album.stills.begin()));
    }
    return positions;
}

} // namespace

std::vector<int> ScriptingApi::stillIds(Args& args, qsizetype i) {
    std::vector<int> ids;
    // Each item must be a still handle; any other item is a TypeError naming argument i + 1.
    const QJsonArray items = args.list(i);
    for (const QJsonValue& item : items)
        ids.push_back(objectKey(args, item, i, Type::GalleryStill).a);
    return ids;
}

// All or nothing: a list naming a still of another album deletes none.
QJsonValue ScriptingApi::deleteStills(const Key& key, Args& args) {
    StillAlbum& a = album(key);
    const auto positions = positionsIn(a, stillIds(args, 0));
    if (!positions)
        return false;
    std::vector<std::size_t> sorted = *positions;
    // Sorting high to low and dropping repeats means each erase leaves the positions still to come
    // unchanged: [0, 2, 0] becomes [2, 0], removing the third still and then the first. An empty
    // list deletes nothing and answers True.
    std::sort(sorted.rbegin(), sorted.rend());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::size_t position : sorted)
        a.stills.erase(a.stills.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

// Each still becomes folder/prefix + its position in the album + the format's extension (with
// the grade file beside a picture, as Resolve writes it); the scene can make a format fail.
QJsonValue ScriptingApi::exportStills(const Key& key, Args& args) {
    StillAlbum& a = album(key);
    const auto positions = positionsIn(a, stillIds(args, 0));
    const QString folder = args.text(1);
    const QString prefix = args.text(2);
    const QString format = args.text(3);
    // An empty list, a format isStillFormat rejects, or a folder that is not an existing directory
    // answers False before anything is written.
    if (!positions || positions->empty() || !isStillFormat(format) || !QFileInfo(folder).isDir())
        return false;
    // Formats the scene does not list are exported normally.
    const StillExportMode mode = scene_.stillExport.value(format, StillExportMode::Normal);
    for (std::size_t position : *positions) {
        const Still& still = a.stills[position];
        // A still that holds no frame of its own is written with the frame the picture source
        // shows now.
        const std::shared_ptr<const Image> frame =
            still.frame ? still.frame : pictures_.currentFrame();
        // Positions count from 1 in file names: the first still with prefix "grade_" in folder out
        // becomes out/grade_1, to which writeStillFiles adds the extension.
        const QString base = QDir(folder).filePath(prefix + QString::number(position + 1));
        // The first failing write answers False at once, and files written for earlier stills stay
        // on disk.
        if (!writeStillFiles(still, *frame, base, format, mode))
            return false;
    }
    return true;
}

// Imported stills join the end of the album, unlabelled; a path that is not a still file imports
// nothing.
QJsonValue ScriptingApi::importStills(const Key& key, Args& args) {
    StillAlbum& a = album(key);
    const QJsonArray paths = args.list(0);
    std::vector<Still> imported;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // A non-text entry is reported as argument 1, because the whole list is that argument.
        if (!paths[i].isString())
            args.wrong(0, QStringLiteral("a list of paths"));
        std::optional<Still> still = readStillFile(paths[i].toString());
        // Stills are collected first and appended only after every path has been read, so one bad
        // path adds none.
        if (!still)
            return false;
        // Each imported still gets a new id from the scene.
        still->id = scene_.newId();
        imported.push_back(*still);
    }
    a.stills.insert(a.stills.end(), imported.begin(), imported.end());
    return true;
}

QJsonValue ScriptingApi::albumGetLabel(const Key& key, Args& args) {
    const StillAlbum& a = album(key);
    // Only stills of this album count; a still held elsewhere answers None.
    const int id = objectArg(args, 0, Type::GalleryStill).a;
    for (const Still& s : a.stills)
        if (s.id == id)
            return s.label;
    return QJsonValue::Null;
}

QJsonValue ScriptingApi::albumSetLabel(const Key& key, Args& args) {
    StillAlbum& a = album(key);
    // A still that is not in this album answers False and changes nothing.
    const int id = objectArg(args, 0, Type::GalleryStill).a;
    const QString label = args.text(1);
    for (Still& s : a.stills)
        if (s.id == id) {
            s.label = label;
            return true;
        }
    return false;
}

QJsonValue ScriptingApi::stillSetLabel(const Key& key, Args& args) {
    const QString label = args.text(0);
    auto [owner, index] = findStill(key.a);
    // Unlike Gallery.SetLabel, a removed still raises here.
    if (!owner)
        gone(QStringLiteral("the still"));
    owner->stills[index].label = label;
    return true;
}

ScriptingApi::Key ScriptingApi::objectKey(Args& args, const QJsonValue& value, qsizetype i,
                                          Type expected) {
    // After the shape check, the handle must exist and be of the expected type; passing an album
    // where a still is expected gives "Gallery.SetLabel: argument 1 must be a GalleryStill".
    const int handle = args.handle(value, i, typeName(expected));
    if (handle < 1 || handle > static_cast<int>(keys_.size()) || keys_[handle - 1].type != expected)
        args.wrong(i, QStringLiteral("a ") + typeName(expected));
    return keys_[handle - 1];
}

ScriptingApi::Key ScriptingApi::objectArg(Args& args, qsizetype i, Type expected) {
    // Reads argument i and checks it as objectKey does.
    return objectKey(args, args.value(i), i, expected);
}

} // namespace zv::sim
