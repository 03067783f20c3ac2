/*
 * Turns a SimScene back into the JSON shape of the scene format, with one helper per level.
 * writeScene calls project, which calls gallery and timeline; timeline calls clip, and clip and
 * the project's groups call graph, which calls node for each node. Optional parts are written as
 * JSON null rather than left out, except a clip's source colour, which is only written when
 * present. The scene's method sets are written sorted. Every helper only reads the scene and
 * changes nothing in it.
 */
#include "testing/resolve-sim/SceneWriter.h"

#include <QJsonArray>

namespace zv::sim {
namespace {

// Writes the three values in order; a CDL slope of {1.1, 1.0, 0.9} becomes [1.1, 1.0, 0.9].
QJsonArray triple(const std::array<double, 3>& values) {
    return QJsonArray{values[0], values[1], values[2]};
}

// QSet iteration order is unspecified, so the names are sorted first; the same set then always
// yields the same array.
QJsonArray methodList(const QSet<QString>& names) {
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return QJsonArray::fromStringList(sorted);
}

// A node carries at most one effect key ("ofx", "lut", "cdl" or "blur"), chosen by the effect
// kind; a None effect writes only label, tools and enabled.
QJsonObject node(const Node& n) {
    QJsonObject result{
        {"label", n.label}, {"tools", QJsonArray::fromStringList(n.tools)}, {"enabled", n.enabled}};
    const NodeEffect& e = n.effect;
    switch (e.kind) {
    case NodeEffect::Kind::None:
        break;
    case NodeEffect::Kind::Plugin: {
        QJsonObject params = QJsonObject::fromVariantMap(e.pluginParams);
        // The plug-in parameters are written as they stand; the effect id is added under "effect"
        // only when it differs from kPluginEffectId.
        if (e.pluginEffect != QLatin1String(kPluginEffectId))
            params.insert("effect", e.pluginEffect);
        result.insert("ofx", params);
        break;
    }
    case NodeEffect::Kind::Lut:
        result.insert("lut", e.lutFile);
        break;
    case NodeEffect::Kind::Cdl:
        result.insert("cdl", QJsonObject{{"slope", triple(e.cdl.slope)},
                                         {"offset", triple(e.cdl.offset)},
                                         {"power", triple(e.cdl.power)},
                                         {"saturation", e.cdl.saturation}});
        break;
    case NodeEffect::Kind::Blur:
        result.insert("blur", QJsonObject{{"radius", e.blurRadius}});
        break;
    }
    return result;
}

// An absent graph becomes null, while a present but empty graph becomes an empty array, so the two
// stay distinct in the file.
QJsonValue graph(const std::optional<NodeGraph>& g) {
    if (!g)
        return QJsonValue::Null;
    QJsonArray nodes;
    for (const Node& n : *g)
        nodes.append(node(n));
    return nodes;
}

QJsonObject clip(const Clip& c) {
    QJsonArray versions;
    // Each version keeps its layers in order, each layer a node list or null.
    for (const GradeVersion& v : c.versions) {
        QJsonArray layers;
        for (const NodeGraph& layer : v.layers)
            layers.append(graph(layer));
        versions.append(QJsonObject{{"name", v.name}, {"type", v.type}, {"layers", layers}});
    }
    QJsonObject source{{"width", c.source.width}, {"height", c.source.height}};
    // Unlike group, a missing colour leaves the key out entirely rather than writing null.
    if (c.source.colour)
        source.insert("colour", QJsonArray{(*c.source.colour)[0], (*c.source.colour)[1],
                                           (*c.source.colour)[2]});
    // An empty group name means no group and is written as null. The current version is written by
    // name, not index, which expects currentVersion to be a valid index into versions.
    return QJsonObject{{"name", c.name},
                       {"source", source},
                       {"group", c.group.isEmpty() ? QJsonValue(QJsonValue::Null) : c.group},
                       {"versions", versions},
                       {"currentVersion", c.versions[c.currentVersion].name}};
}

// In memory currentAlbum holds an album id, but the file names the album by position: with albums
// of ids 7 and 9 and currentAlbum 9, "currentAlbum" is written as 1.
QJsonObject gallery(const Gallery& g) {
    QJsonArray albums;
    QJsonValue current = QJsonValue::Null;
    for (std::size_t i = 0; i < g.albums.size(); ++i) {
        const StillAlbum& album = g.albums[i];
        // Only each still's label is written.
        QJsonArray stills;
        for (const Still& s : album.stills)
            stills.append(QJsonObject{{"label", s.label}});
        albums.append(QJsonObject{{"name", album.name}, {"stills", stills}});
        // When no album has that id, "currentAlbum" stays null.
        if (album.id == g.currentAlbum)
            current = static_cast<int>(i);
    }
    return QJsonObject{{"albums", albums}, {"currentAlbum", current}};
}

QJsonObject timeline(const Timeline& t) {
    QJsonArray clips;
    for (const Clip& c : t.clips)
        clips.append(clip(c));
    // A negative currentItem means nothing is under the playhead and is written as null.
    QJsonObject result{{"name", t.name},
                       {"clips", clips},
                       {"currentItem", t.currentItem < 0 ? QJsonValue(QJsonValue::Null)
                                                         : QJsonValue(t.currentItem)}};
    // The "graph" key appears only when the timeline offers a graph, so its presence alone carries
    // that setting through a round trip.
    if (t.offersGraph)
        result.insert("graph", graph(t.graph));
    return result;
}

QJsonObject project(const Project& p) {
    QJsonObject settings;
    for (auto it = p.settings.begin(); it != p.settings.end(); ++it)
        settings.insert(it.key(), it.value());
    QJsonArray groups;
    for (const ColorGroup& g : p.groups)
        groups.append(QJsonObject{
            {"name", g.name}, {"preClip", graph(g.preClip)}, {"postClip", graph(g.postClip)}});
    return QJsonObject{
        {"name", p.name},
        {"settings", settings},
        {"groups", groups},
        {"gallery", p.gallery ? QJsonValue(gallery(*p.gallery)) : QJsonValue(QJsonValue::Null)},
        {"timeline",
         p.timeline ? QJsonValue(timeline(*p.timeline)) : QJsonValue(QJsonValue::Null)}};
}

// Normal, and any value outside the four listed cases, falls through to "normal".
QString exportModeName(StillExportMode mode) {
    switch (mode) {
    case StillExportMode::Fail:
        return QStringLiteral("fail");
    case StillExportMode::NoFiles:
        return QStringLiteral("noFiles");
    case StillExportMode::ImageOnly:
        return QStringLiteral("imageOnly");
    case StillExportMode::Normal:
        break;
    }
    return QStringLiteral("normal");
}

} // namespace

QJsonObject writeScene(const SimScene& scene) {
    // A version of {19, 1, 3} becomes "19.1.3"; no version is written as null.
    QJsonValue version = QJsonValue::Null;
    if (scene.version)
        version = QStringLiteral("%1.%2.%3")
                      .arg((*scene.version)[0])
                      .arg((*scene.version)[1])
                      .arg((*scene.version)[2]);
    QJsonObject stillExport;
    // Each format's mode is written by name through exportModeName.
    for (auto it = scene.stillExport.begin(); it != scene.stillExport.end(); ++it)
        stillExport.insert(it.key(), exportModeName(it.value()));
    QJsonObject raisingWith;
    for (auto it = scene.raisingWith.begin(); it != scene.raisingWith.end(); ++it)
        raisingWith.insert(it.key(), it.value());
    return QJsonObject{{"version", version},
                       {"page", scene.page},
                       {"project", scene.project ? QJsonValue(project(*scene.project))
                                                 : QJsonValue(QJsonValue::Null)},
                       {"failing", methodList(scene.failing)},
                       {"raising", methodList(scene.raising)},
                       {"raisingWith", raisingWith},
                       {"missing", methodList(scene.missing)},
                       {"stillExport", stillExport}};
}

} // namespace zv::sim
