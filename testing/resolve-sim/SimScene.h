#pragma once

#include "testing/resolve-sim/Image.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>
#include <vector>

// The project that the stand-in owns, as the scripting programs see it. Loaded from a scene file
// (SceneReader), changed by scripting calls (ScriptingApi), written back out for tests
// (SceneWriter). Nodes, albums and stills carry ids of our own so that handles and plug-in
// instances survive list changes.
namespace zv::sim {

inline constexpr const char* kPluginToolName = "OFX: Zelo Vantis";
inline constexpr const char* kPluginEffectId = "com.orrinlabs.zelovantis";
inline constexpr const char* kLegacyPluginToolName = "OFX: Zelo Vantis (Legacy)";
inline constexpr const char* kLegacyPluginEffectId = "com.orrinlabs.mireth";

struct Cdl {
    std::array<double, 3> slope{1.0, 1.0, 1.0};
    std::array<double, 3> offset{0.0, 0.0, 0.0};
    std::array<double, 3> power{1.0, 1.0, 1.0};
    double saturation = 1.0;
};

// What a node does to the picture. A node without an effect passes the picture through.
struct NodeEffect {
    enum class Kind { None, Plugin, Lut, Cdl, Blur };
    Kind kind = Kind::None;
    QString pluginEffect;     // Plugin: the OFX effect identifier
    QVariantMap pluginParams; // Plugin: parameter values by script name
    QString lutFile;          // Lut: as written in the scene
    QString lutPath;          // Lut: resolved against the scene's folder
    Cdl cdl;                  // Cdl
    double blurRadius = 0.0;  // Blur: Gaussian sigma in pixels
};

struct Node {
    int id = 0;
    QString label;
    QStringList tools;
    bool enabled = true;
    NodeEffect effect;
};

using NodeGraph = std::vector<Node>;

// One grade version of a clip: the clip's graphs, one per layer.
struct GradeVersion {
    QString name;
    int type = 0; // 0 local, 1 remote
    std::vector<NodeGraph> layers;
};

struct SourcePicture {
    int width = 1920;
    int height = 1080;
    std::optional<std::array<float, 3>> colour; // a flat colour; otherwise a gradient
};

struct Clip {
    QString name;
    QString uniqueId; // what GetUniqueId answers; made when the scene is read
    SourcePicture source;
    QString group; // the colour group's name; empty for none
    std::vector<GradeVersion> versions;
    int currentVersion = 0;
};

struct ColorGroup {
    QString name;
    std::optional<NodeGraph> preClip;
    std::optional<NodeGraph> postClip;
};

struct Still {
    int id = 0;
    QString label;
    std::shared_ptr<const Image> frame; // the picture when grabbed; none for stills of the scene
    QString grade;                      // the grade when grabbed, as still files carry it
};

struct StillAlbum {
    int id = 0;
    QString name;
    std::vector<Still> stills;
};

struct Gallery {
    std::vector<StillAlbum> albums;
    int currentAlbum = -1; // album id; -1 for none
};

struct Timeline {
    QString name;
    std::vector<Clip> clips; // video track 1
    int currentItem = -1;    // index into clips; -1 for none
    bool offersGraph = true; // false: the timeline has no GetNodeGraph at all
    std::optional<NodeGraph> graph;
};

struct Project {
    QString name;
    QMap<QString, QString> settings;
    std::vector<ColorGroup> groups;
    std::optional<Gallery> gallery;
    std::optional<Timeline> timeline;
};

// The colourist moves the playhead while a program runs: once the `call`-th call of `after`
// ("Type.Method") has been answered, the current video item becomes `to` (-1: none).
struct PlayheadMove {
    QString after;
    int call = 1;
    int to = -1;
};

// How still export behaves per format: writes files, fails, answers true but writes nothing, or
// writes the picture without the grade file beside it.
enum class StillExportMode { Normal, Fail, NoFiles, ImageOnly };

struct SimScene {
    std::optional<std::array<int, 3>> version; // major, minor, patch; none: reports no version
    QString page = QStringLiteral("edit");
    std::optional<Project> project;
    // Scripting calls named "Type.Method" that answer their failure value, raise, or are absent.
    QSet<QString> failing;
    QSet<QString> raising;
    // Calls that raise RuntimeError with the scene's own message, as Resolve's text may be any.
    QMap<QString, QString> raisingWith;
    QSet<QString> missing;
    QMap<QString, StillExportMode> stillExport;
    std::vector<PlayheadMove> playheadMoves;
    QMap<QString, int> callCounts; // answered calls by "Type.Method", for the playhead moves
    int lutListRefreshCount = 0;
    int nextId = 1;

    int newId() { return nextId++; }
};

} // namespace zv::sim
