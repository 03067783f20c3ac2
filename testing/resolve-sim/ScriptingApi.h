#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

// The scripting operations the generated programs call, answered from the scene. Objects handed
// to a program are handles; a handle names what the object is (the clip at index 2, the graph of
// its layer 1), not a copy, so a graph fetched before a version load addresses the loaded
// version's nodes, as in Resolve. Results travel as JSON; an object is
// {"$ref": handle, "$type": type, "$methods": [names]} so that the client can answer hasattr.
namespace zv::sim {

// True for "Type.Method" names this stand-in answers (for the scene's failing/raising/missing).
bool isScriptingMethod(const QString& qualifiedName);

// What grabbing and exporting stills needs from the renderer.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The current clip as the viewer shows it now.
    virtual std::shared_ptr<const Image> currentFrame() = 0;
    // The current clip's grade, as still files carry it.
    virtual QString currentGrade() = 0;
};

struct CallOutcome {
    // Value: an answer. The others become Python exceptions of that name in the program.
    enum class Kind { Value, RuntimeError, TypeError, AttributeError };
    Kind kind = Kind::Value;
    QJsonValue value;
    QString message;
    bool pictureChanged = false; // the call changed what the current clip looks like
};

class ScriptingApi {
public:
    ScriptingApi(SimScene& scene, PictureSource& pictures);

    // scriptapp("Resolve"): the Resolve object.
    QJsonValue resolveObject();

    CallOutcome call(int handle, const QString& method, const QJsonArray& args);

    // What a scene's playhead move names as "after" for the plug-in taking a capture request.
    static constexpr const char* kRequestConsumed = "RequestConsumed";
    // Applies the playhead moves due once the plug-in took a request; whether the picture changed.
    bool requestConsumed();

    // "Type.Method" of a call on this handle, and a readable name of the object for the call log
    // ("clips[0] layer 1", "group Look pre-clip", "album 4").
    QString qualifiedName(int handle, const QString& method) const;
    QString objectName(int handle) const;
    QString typeNameOf(int handle) const;

    // Every "Type.Method" this stand-in answers.
    static QStringList methodTable();

    enum class Type {
        Resolve,
        ProjectManager,
        Project,
        Timeline,
        TimelineItem,
        ColorGroup,
        Graph, // a node graph
        Gallery,
        GalleryStillAlbum,
        GalleryStill
    };
    enum class GraphKind { ClipLayer, GroupPreClip, GroupPostClip, Timeline };

    // What a handle stands for: the type and up to three numbers (clip or group index, graph
    // kind, layer; album or still id).
    struct Key {
        Type type = Type::Resolve;
        int a = 0;
        int b = 0;
        int c = 0;
        auto operator<=>(const Key&) const = default;
    };

private:
    class Args;
    struct Method;
    static const std::vector<Method>& methods();
    static QString typeName(Type type);

    SimScene& scene_;
    PictureSource& pictures_;
    std::map<Key, int> handles_;
    std::vector<Key> keys_; // by handle - 1

    CallOutcome answer(int handle, const QString& method, const QJsonArray& args);
    // Applies the scene's playhead moves due once this call has been answered.
    void movePlayheadAfter(const QString& call, CallOutcome& outcome);
    const Method* findMethod(Type type, const QString& name) const;
    bool offered(const Method& method) const;
    QJsonValue ref(const Key& key);
    QJsonValue refOrNull(const std::optional<Key>& key);

    // Look-ups of what a key stands for; each raises RuntimeError when it is gone.
    Project& project();
    Timeline& timeline();
    Clip& clip(const Key& key);
    NodeGraph& graph(const Key& key);
    NodeGraph* findGraph(const Key& key);
    Gallery& gallery();
    StillAlbum& album(const Key& key);
    std::tuple<StillAlbum*, std::size_t> findStill(int stillId);
    // An object argument: the key behind the handle, a TypeError unless it is of that type.
    Key objectArg(Args& args, qsizetype i, Type expected);
    Key objectKey(Args& args, const QJsonValue& value, qsizetype i, Type expected);
    std::vector<int> stillIds(Args& args, qsizetype i);

    // The operations, one per scripting call.
    QJsonValue getVersion(const Key&, Args&);
    QJsonValue getVersionString(const Key&, Args&);
    QJsonValue getProjectManager(const Key&, Args&);
    QJsonValue openPage(const Key&, Args&);
    QJsonValue getCurrentProject(const Key&, Args&);
    QJsonValue getCurrentTimeline(const Key&, Args&);
    QJsonValue getSetting(const Key&, Args&);
    QJsonValue getGallery(const Key&, Args&);
    QJsonValue refreshLutList(const Key&, Args&);
    QJsonValue getCurrentVideoItem(const Key&, Args&);
    QJsonValue getItemListInTrack(const Key&, Args&);
    QJsonValue getUniqueId(const Key&, Args&);
    QJsonValue clipGetName(const Key&, Args&);
    QJsonValue timelineGetName(const Key&, Args&);
    QJsonValue getTrackCount(const Key&, Args&);
    QJsonValue timelineGetNodeGraph(const Key&, Args&);
    QJsonValue grabStill(const Key&, Args&);
    QJsonValue clipGetNodeGraph(const Key&, Args&);
    QJsonValue getColorGroup(const Key&, Args&);
    QJsonValue getCurrentVersion(const Key&, Args&);
    QJsonValue addVersion(const Key&, Args&);
    QJsonValue loadVersionByName(const Key&, Args&);
    QJsonValue deleteVersionByName(const Key&, Args&);
    QJsonValue getVersionNameList(const Key&, Args&);
    QJsonValue getPreClipNodeGraph(const Key&, Args&);
    QJsonValue getPostClipNodeGraph(const Key&, Args&);
    QJsonValue getNumNodes(const Key&, Args&);
    QJsonValue getNodeLabel(const Key&, Args&);
    QJsonValue getToolsInNode(const Key&, Args&);
    QJsonValue setNodeEnabled(const Key&, Args&);
    QJsonValue getCurrentStillAlbum(const Key&, Args&);
    QJsonValue setCurrentStillAlbum(const Key&, Args&);
    QJsonValue getGalleryStillAlbums(const Key&, Args&);
    QJsonValue createGalleryStillAlbum(const Key&, Args&);
    QJsonValue getAlbumName(const Key&, Args&);
    QJsonValue setAlbumName(const Key&, Args&);
    QJsonValue gallerySetLabel(const Key&, Args&);
    QJsonValue getStills(const Key&, Args&);
    QJsonValue deleteStills(const Key&, Args&);
    QJsonValue exportStills(const Key&, Args&);
    QJsonValue importStills(const Key&, Args&);
    QJsonValue albumGetLabel(const Key&, Args&);
    QJsonValue albumSetLabel(const Key&, Args&);
    QJsonValue stillSetLabel(const Key&, Args&);

    bool pictureChanged_ = false;
};

} // namespace zv::sim
