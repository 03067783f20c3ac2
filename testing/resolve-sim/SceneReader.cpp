/*
 * Reads a JSON scene document into a SimScene and rejects anything it does not expect. Reader
 * walks the document top-down, from the top object through project, groups, gallery and timeline
 * down to clips, versions, layers and nodes, checking each object's keys against a fixed list and
 * each value's type and range. The first problem throws SceneFault with a Place path such as
 * "project.timeline.clips[2].name", and readScene() catches it and prefixes the source name. Order
 * matters: groups are read before the timeline so clips can check their group names, and the
 * project before playheadMoves so moves can check clip indexes. Ids come from scene_.newId() in
 * reading order, and LUT paths are resolved against the base folder.
 */
#include "testing/resolve-sim/SceneReader.h"

#include "testing/resolve-sim/ScriptingApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace zv::sim {
namespace {

// The exception every Reader check throws; readScene() catches only this type.
struct SceneFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where in the document a value sits, for messages; each reader function takes the place of the
// value it reads.
class Place {
public:
    // An empty text means the top level of the document.
    explicit Place(QString text) : text_(std::move(text)) {}
    // Place("").key("project").key("timeline").key("clips").at(2) gives
    // "project.timeline.clips[2]"; the first key gets no leading dot.
    Place key(const QString& name) const {
        return Place(text_.isEmpty() ? name : text_ + QLatin1Char('.') + name);
    }
    Place at(qsizetype index) const {
        return Place(text_ + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
    }
    // Never returns, so code after a failed check can rely on the value being valid.
    [[noreturn]] void fail(const QString& expected) const {
        const QString where = text_.isEmpty() ? QStringLiteral("the document") : text_;
        throw SceneFault((where + QStringLiteral(": ") + expected).toStdString());
    }

private:
    QString text_;
};

class Reader {
public:
    Reader(SimScene& scene, QString baseFolder)
        : scene_(scene), baseFolder_(std::move(baseFolder)) {}

    // Absent and null "version", "project" and "failing"-style lists keep their defaults, while a
    // present "page" must be text and null fails. readScene() passes arrays here too, so a
    // top-level array fails with "the document: expected an object".
    void readTop(const QJsonValue& value) {
        const Place place(QString{});
        const QJsonObject top = object(value, place,
                                       {"version", "page", "project", "failing", "raising",
                                        "raisingWith", "missing", "stillExport", "playheadMoves"});
        if (top.contains("version") && !top.value("version").isNull())
            scene_.version = version(top.value("version"), place.key("version"));
        if (top.contains("page"))
            scene_.page = text(top.value("page"), place.key("page"));
        if (top.contains("project") && !top.value("project").isNull())
            scene_.project = project(top.value("project"), place.key("project"));
        // Read even when absent, since methodSet() turns an undefined value into an empty set.
        scene_.failing = methodSet(top.value("failing"), place.key("failing"));
        scene_.raising = methodSet(top.value("raising"), place.key("raising"));
        scene_.missing = methodSet(top.value("missing"), place.key("missing"));
        if (top.contains("raisingWith"))
            raisingWith(top.value("raisingWith"), place.key("raisingWith"));
        if (top.contains("stillExport"))
            stillExport(top.value("stillExport"), place.key("stillExport"));
        // Must follow the project read above, since moves are checked against the timeline's clip
        // count.
        if (top.contains("playheadMoves"))
            playheadMoves(top.value("playheadMoves"), place.key("playheadMoves"));
    }

private:
    SimScene& scene_;
    QString baseFolder_;

    // Checks only that no unknown key appears; no key is required here, so callers fail on missing
    // required keys through the value readers (an absent value is undefined and matches no type).
    static QJsonObject object(const QJsonValue& value, const Place& place,
                              std::initializer_list<const char*> allowed) {
        if (!value.isObject())
            place.fail(QStringLiteral("expected an object"));
        const QJsonObject obj = value.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* name : allowed)
                known = known || it.key() == QLatin1String(name);
            if (!known) {
                QStringList names;
                for (const char* name : allowed)
                    names << QString::fromLatin1(name);
                place.key(it.key()).fail(QStringLiteral("unknown key; expected one of ") +
                                         names.join(QStringLiteral(", ")));
            }
        }
        return obj;
    }

    static QJsonArray array(const QJsonValue& value, const Place& place) {
        if (!value.isArray())
            place.fail(QStringLiteral("expected an array"));
        return value.toArray();
    }

    static QString text(const QJsonValue& value, const Place& place) {
        if (!value.isString())
            place.fail(QStringLiteral("expected a text"));
        return value.toString();
    }

    static bool flag(const QJsonValue& value, const Place& place) {
        if (!value.isBool())
            place.fail(QStringLiteral("expected true or false"));
        return value.toBool();
    }

    // isDouble() holds for every JSON number; non-finite values are still rejected.
    static double number(const QJsonValue& value, const Place& place) {
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            place.fail(QStringLiteral("expected a number"));
        return value.toDouble();
    }

    static int integer(const QJsonValue& value, const Place& place, int low, int high) {
        // A non-number becomes NaN, which fails the range test because every comparison with NaN
        // is false.
        const double n = value.isDouble() ? value.toDouble() : std::nan("");
        // Inclusive range and no fraction: with 0 to 3, 2 passes and 2.5 or 4 fail. When high is
        // below low, as for an index into an empty list (0 to -1), every value fails.
        if (!(n >= low && n <= high) || std::floor(n) != n)
            place.fail(QStringLiteral("expected a whole number from %1 to %2").arg(low).arg(high));
        return static_cast<int>(n);
    }

    static std::array<double, 3> triple(const QJsonValue& value, const Place& place) {
        const QJsonArray items = array(value, place);
        if (items.size() != 3)
            place.fail(QStringLiteral("expected three numbers (red, green, blue)"));
        return {number(items[0], place.at(0)), number(items[1], place.at(1)),
                number(items[2], place.at(2))};
    }

    // "19.1.3" gives {19, 1, 3}; "19.1" fails the part count, "19.a.3" fails toInt and "19.-1.3"
    // fails the sign check.
    static std::array<int, 3> version(const QJsonValue& value, const Place& place) {
        const QStringList parts = text(value, place).split(QLatin1Char('.'));
        std::array<int, 3> numbers{};
        bool ok = parts.size() == 3;
        for (int i = 0; ok && i < 3; ++i) {
            numbers[i] = parts[i].toInt(&ok);
            ok = ok && numbers[i] >= 0;
        }
        if (!ok)
            place.fail(QStringLiteral("expected a version such as \"19.1.3\", or null"));
        return numbers;
    }

    static QSet<QString> methodSet(const QJsonValue& value, const Place& place) {
        QSet<QString> names;
        // Only an absent key yields an empty set; null is not undefined and fails as "expected an
        // array".
        if (value.isUndefined())
            return names;
        const QJsonArray items = array(value, place);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString name = text(items[i], place.at(i));
            if (!isScriptingMethod(name))
                place.at(i).fail(QStringLiteral("expected a scripting call such as "
                                                "\"Timeline.GrabStill\", not \"") +
                                 name + QLatin1Char('"'));
            // Repeated names collapse into one entry of the set.
            names.insert(name);
        }
        return names;
    }

    // Each key must name a scripting call and each value must be text; the text is stored against
    // that call.
    void raisingWith(const QJsonValue& value, const Place& place) {
        if (!value.isObject())
            place.fail(QStringLiteral("expected an object"));
        const QJsonObject calls = value.toObject();
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (!isScriptingMethod(it.key()))
                place.key(it.key()).fail(QStringLiteral("expected a scripting call such as "
                                                        "\"Timeline.GrabStill\""));
            scene_.raisingWith.insert(it.key(), text(it.value(), place.key(it.key())));
        }
    }

    void playheadMoves(const QJsonValue& value, const Place& place) {
        const QJsonArray moves = array(value, place);
        // Zero when there is no project or no timeline, so any non-null "to" then fails.
        const int clipCount = scene_.project && scene_.project->timeline
                                  ? static_cast<int>(scene_.project->timeline->clips.size())
                                  : 0;
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const Place at = place.at(i);
            const QJsonObject obj = object(moves[i], at, {"after", "call", "to"});
            PlayheadMove move;
            // "after" is required: when absent the undefined value fails text().
            move.after = text(obj.value("after"), at.key("after"));
            if (!isScriptingMethod(move.after) &&
                move.after != QLatin1String(ScriptingApi::kRequestConsumed))
                at.key("after").fail(QStringLiteral("expected a scripting call such as "
                                                    "\"NodeGraph.SetNodeEnabled\", or "
                                                    "\"RequestConsumed\""));
            if (obj.contains("call"))
                move.call = integer(obj.value("call"), at.key("call"), 1, 1000000);
            // "to" must be present but may be null; a null leaves move.to unset.
            if (!obj.contains("to"))
                at.fail(QStringLiteral("expected \"to\": a clip's index, or null for none"));
            if (!obj.value("to").isNull()) {
                if (clipCount == 0)
                    at.key("to").fail(QStringLiteral("the timeline has no clips to move to"));
                // A clip index: with three clips, 0 to 2 are accepted.
                move.to = integer(obj.value("to"), at.key("to"), 0, clipCount - 1);
            }
            scene_.playheadMoves.push_back(move);
        }
    }

    void stillExport(const QJsonValue& value, const Place& place) {
        // Keys are limited to "drx", "jpg" and "dpx"; each value must be one of four words.
        const QJsonObject modes = object(value, place, {"drx", "jpg", "dpx"});
        for (auto it = modes.begin(); it != modes.end(); ++it) {
            const QString mode = text(it.value(), place.key(it.key()));
            StillExportMode parsed = StillExportMode::Normal;
            if (mode == QLatin1String("fail"))
                parsed = StillExportMode::Fail;
            else if (mode == QLatin1String("noFiles"))
                parsed = StillExportMode::NoFiles;
            else if (mode == QLatin1String("imageOnly"))
                parsed = StillExportMode::ImageOnly;
            else if (mode != QLatin1String("normal"))
                place.key(it.key()).fail(
                    QStringLiteral("expected \"normal\", \"fail\", \"noFiles\" or \"imageOnly\""));
            scene_.stillExport.insert(it.key(), parsed);
        }
    }

    // A missing name defaults to "Project"; null gallery and timeline count as absent.
    Project project(const QJsonValue& value, const Place& place) {
        const QJsonObject obj =
            object(value, place, {"name", "settings", "groups", "gallery", "timeline"});
        Project result;
        result.name = obj.contains("name") ? text(obj.value("name"), place.key("name"))
                                           : QStringLiteral("Project");
        if (obj.contains("settings")) {
            const Place settingsPlace = place.key("settings");
            // Every settings value must be text; numbers or booleans fail.
            if (!obj.value("settings").isObject())
                settingsPlace.fail(QStringLiteral("expected an object"));
            const QJsonObject settings = obj.value("settings").toObject();
            for (auto it = settings.begin(); it != settings.end(); ++it)
                result.settings.insert(it.key(), text(it.value(), settingsPlace.key(it.key())));
        }
        // Groups are read before the timeline so that clip() can check "group" against them
        // through owner.
        if (obj.contains("groups")) {
            const QJsonArray groups = array(obj.value("groups"), place.key("groups"));
            for (qsizetype i = 0; i < groups.size(); ++i)
                result.groups.push_back(group(groups[i], place.key("groups").at(i)));
        }
        if (obj.contains("gallery") && !obj.value("gallery").isNull())
            result.gallery = gallery(obj.value("gallery"), place.key("gallery"));
        if (obj.contains("timeline") && !obj.value("timeline").isNull())
            result.timeline = timeline(obj.value("timeline"), place.key("timeline"), result);
        return result;
    }

    ColorGroup group(const QJsonValue& value, const Place& place) {
        const QJsonObject obj = object(value, place, {"name", "preClip", "postClip"});
        ColorGroup result;
        // A group's name is required; preClip and postClip may be absent or null.
        result.name = text(obj.value("name"), place.key("name"));
        result.preClip = optionalGraph(obj.value("preClip"), place.key("preClip"));
        result.postClip = optionalGraph(obj.value("postClip"), place.key("postClip"));
        return result;
    }

    Gallery gallery(const QJsonValue& value, const Place& place) {
        const QJsonObject obj = object(value, place, {"albums", "currentAlbum"});
        Gallery result;
        const QJsonArray albums =
            obj.contains("albums") ? array(obj.value("albums"), place.key("albums")) : QJsonArray{};
        for (qsizetype i = 0; i < albums.size(); ++i) {
            const Place albumPlace = place.key("albums").at(i);
            const QJsonObject albumObj = object(albums[i], albumPlace, {"name", "stills"});
            StillAlbum album;
            // Albums and stills get ids from newId() in document order.
            album.id = scene_.newId();
            album.name = text(albumObj.value("name"), albumPlace.key("name"));
            const QJsonArray stills = albumObj.contains("stills") ? array(albumObj.value("stills"),
                                                                          albumPlace.key("stills"))
                                                                  : QJsonArray{};
            for (qsizetype s = 0; s < stills.size(); ++s) {
                const Place stillPlace = albumPlace.key("stills").at(s);
                const QJsonObject stillObj = object(stills[s], stillPlace, {"label"});
                Still still;
                still.id = scene_.newId();
                if (stillObj.contains("label"))
                    still.label = text(stillObj.value("label"), stillPlace.key("label"));
                album.stills.push_back(still);
            }
            result.albums.push_back(album);
        }
        const QJsonValue current = obj.value("currentAlbum");
        if (!current.isUndefined() && !current.isNull()) {
            // An index into the albums read above, stored as that album's id; with no albums every
            // index fails.
            const int index = integer(current, place.key("currentAlbum"), 0,
                                      static_cast<int>(result.albums.size()) - 1);
            result.currentAlbum = result.albums[index].id;
        }
        return result;
    }

    Timeline timeline(const QJsonValue& value, const Place& place, const Project& owner) {
        const QJsonObject obj = object(value, place, {"name", "clips", "currentItem", "graph"});
        Timeline result;
        // A missing name defaults to "Timeline 1".
        result.name = obj.contains("name") ? text(obj.value("name"), place.key("name"))
                                           : QStringLiteral("Timeline 1");
        const QJsonArray clips =
            obj.contains("clips") ? array(obj.value("clips"), place.key("clips")) : QJsonArray{};
        for (qsizetype i = 0; i < clips.size(); ++i)
            result.clips.push_back(clip(clips[i], place.key("clips").at(i), owner));
        const QJsonValue current = obj.value("currentItem");
        // An index into this timeline's clips; absent or null leaves the default.
        if (!current.isUndefined() && !current.isNull())
            result.currentItem = integer(current, place.key("currentItem"), 0,
                                         static_cast<int>(result.clips.size()) - 1);
        // Records whether the key exists at all, so "graph": null sets offersGraph while graph
        // stays empty, unlike an absent key.
        result.offersGraph = obj.contains("graph");
        result.graph = optionalGraph(obj.value("graph"), place.key("graph"));
        return result;
    }

    Clip clip(const QJsonValue& value, const Place& place, const Project& owner) {
        const QJsonObject obj = object(
            value, place, {"name", "source", "group", "layers", "versions", "currentVersion"});
        Clip result;
        result.name = obj.contains("name") ? text(obj.value("name"), place.key("name"))
                                           : QStringLiteral("Clip");
        // A fresh random UUID on every read, so the same scene read twice gives different ids.
        result.uniqueId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (obj.contains("source"))
            result.source = source(obj.value("source"), place.key("source"));
        const QJsonValue groupName = obj.value("group");
        // A named group must already exist in the project's groups; null or absent means no group.
        if (!groupName.isUndefined() && !groupName.isNull()) {
            result.group = text(groupName, place.key("group"));
            bool known = false;
            for (const ColorGroup& g : owner.groups)
                known = known || g.name == result.group;
            if (!known)
                place.key("group").fail(QStringLiteral("no colour group named \"") + result.group +
                                        QStringLiteral("\" in project.groups"));
        }
        // True when both or neither key is present; exactly one is required.
        if (obj.contains("layers") == obj.contains("versions"))
            place.fail(QStringLiteral("expected either \"layers\" (one version) or \"versions\""));
        if (obj.contains("layers")) {
            // The "layers" shorthand becomes one version named "Version 1" with the default type.
            GradeVersion only;
            only.name = QStringLiteral("Version 1");
            only.layers = layers(obj.value("layers"), place.key("layers"));
            result.versions.push_back(only);
        } else {
            const QJsonArray versions = array(obj.value("versions"), place.key("versions"));
            if (versions.isEmpty())
                place.key("versions").fail(QStringLiteral("expected at least one version"));
            for (qsizetype i = 0; i < versions.size(); ++i) {
                const Place versionPlace = place.key("versions").at(i);
                const QJsonObject v = object(versions[i], versionPlace, {"name", "type", "layers"});
                GradeVersion version;
                version.name = text(v.value("name"), versionPlace.key("name"));
                // Type must be 0 or 1 and defaults to 0.
                version.type = v.contains("type")
                                   ? integer(v.value("type"), versionPlace.key("type"), 0, 1)
                                   : 0;
                version.layers = layers(v.value("layers"), versionPlace.key("layers"));
                result.versions.push_back(version);
            }
        }
        if (obj.contains("currentVersion")) {
            const QString name = text(obj.value("currentVersion"), place.key("currentVersion"));
            result.currentVersion = -1;
            // The first version with the name wins when several share it; the loop keeps going but
            // only sets the index once.
            for (std::size_t i = 0; i < result.versions.size(); ++i)
                if (result.versions[i].name == name && result.currentVersion < 0)
                    result.currentVersion = static_cast<int>(i);
            if (result.currentVersion < 0)
                place.key("currentVersion")
                    .fail(QStringLiteral("no version named \"") + name + QLatin1Char('"'));
        }
        return result;
    }

    static SourcePicture source(const QJsonValue& value, const Place& place) {
        const QJsonObject obj = object(value, place, {"width", "height", "colour"});
        SourcePicture result;
        // Width and height run from 1 to 16384; absent keys keep SourcePicture's defaults.
        if (obj.contains("width"))
            result.width = integer(obj.value("width"), place.key("width"), 1, 16384);
        if (obj.contains("height"))
            result.height = integer(obj.value("height"), place.key("height"), 1, 16384);
        if (obj.contains("colour")) {
            const auto c = triple(obj.value("colour"), place.key("colour"));
            // The colour is checked as finite doubles and stored as floats.
            result.colour = std::array<float, 3>{static_cast<float>(c[0]), static_cast<float>(c[1]),
                                                 static_cast<float>(c[2])};
        }
        return result;
    }

    std::vector<NodeGraph> layers(const QJsonValue& value, const Place& place) {
        const QJsonArray items = array(value, place);
        // At least one layer is required, but a layer may be an empty array of nodes.
        if (items.isEmpty())
            place.fail(QStringLiteral("expected at least one layer"));
        std::vector<NodeGraph> result;
        for (qsizetype i = 0; i < items.size(); ++i)
            result.push_back(graph(items[i], place.at(i)));
        return result;
    }

    std::optional<NodeGraph> optionalGraph(const QJsonValue& value, const Place& place) {
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return graph(value, place);
    }

    NodeGraph graph(const QJsonValue& value, const Place& place) {
        const QJsonArray items = array(value, place);
        NodeGraph result;
        for (qsizetype i = 0; i < items.size(); ++i)
            result.push_back(node(items[i], place.at(i)));
        return result;
    }

    Node node(const QJsonValue& value, const Place& place) {
        const QJsonObject obj =
            object(value, place, {"label", "tools", "enabled", "ofx", "lut", "cdl", "blur"});
        Node result;
        // Each node gets a new id from newId() in document order.
        result.id = scene_.newId();
        if (obj.contains("label"))
            result.label = text(obj.value("label"), place.key("label"));
        if (obj.contains("enabled"))
            result.enabled = flag(obj.value("enabled"), place.key("enabled"));
        // Counting the effect keys enforces at most one; a node with none keeps the effect's
        // default kind.
        int effects = 0;
        for (const char* key : {"ofx", "lut", "cdl", "blur"})
            effects += obj.contains(QLatin1String(key)) ? 1 : 0;
        if (effects > 1)
            place.fail(QStringLiteral("a node does one thing: give at most one of \"ofx\", "
                                      "\"lut\", \"cdl\" and \"blur\""));
        NodeEffect& effect = result.effect;
        if (obj.contains("ofx")) {
            const Place ofxPlace = place.key("ofx");
            if (!obj.value("ofx").isObject())
                ofxPlace.fail(QStringLiteral("expected an object of parameter values"));
            const QJsonObject params = obj.value("ofx").toObject();
            effect.kind = NodeEffect::Kind::Plugin;
            // The default effect id, replaced when the parameters contain an "effect" key; that
            // key is not stored as a parameter.
            effect.pluginEffect = QString::fromLatin1(kPluginEffectId);
            for (auto it = params.begin(); it != params.end(); ++it) {
                if (it.key() == QLatin1String("effect")) {
                    effect.pluginEffect = text(it.value(), ofxPlace.key("effect"));
                    continue;
                }
                // Parameters must be numbers, booleans or texts; arrays, objects and null fail.
                if (!(it.value().isDouble() || it.value().isBool() || it.value().isString()))
                    ofxPlace.key(it.key()).fail(
                        QStringLiteral("expected a number, true or false, or a text"));
                effect.pluginParams.insert(it.key(), it.value().toVariant());
            }
        } else if (obj.contains("lut")) {
            effect.kind = NodeEffect::Kind::Lut;
            effect.lutFile = text(obj.value("lut"), place.key("lut"));
            // A relative path is taken from baseFolder_; an absolute path is kept. The file must
            // exist when the scene is read.
            effect.lutPath = QDir(baseFolder_).absoluteFilePath(effect.lutFile);
            if (!QFileInfo(effect.lutPath).isFile())
                place.key("lut").fail(QStringLiteral("no LUT file at ") + effect.lutPath);
        } else if (obj.contains("cdl")) {
            const Place cdlPlace = place.key("cdl");
            const QJsonObject cdl =
                object(obj.value("cdl"), cdlPlace, {"slope", "offset", "power", "saturation"});
            effect.kind = NodeEffect::Kind::Cdl;
            // Each CDL part is optional and keeps its default when absent.
            if (cdl.contains("slope"))
                effect.cdl.slope = triple(cdl.value("slope"), cdlPlace.key("slope"));
            if (cdl.contains("offset"))
                effect.cdl.offset = triple(cdl.value("offset"), cdlPlace.key("offset"));
            if (cdl.contains("power"))
                effect.cdl.power = triple(cdl.value("power"), cdlPlace.key("power"));
            if (cdl.contains("saturation"))
                effect.cdl.saturation = number(cdl.value("saturation"), cdlPlace.key("saturation"));
        } else if (obj.contains("blur")) {
            const Place blurPlace = place.key("blur");
            const QJsonObject blur = object(obj.value("blur"), blurPlace, {"radius"});
            effect.kind = NodeEffect::Kind::Blur;
            // "radius" is required, since an absent value fails number(); the bound check then
            // allows 0 to 100 inclusive.
            effect.blurRadius = number(blur.value("radius"), blurPlace.key("radius"));
            if (effect.blurRadius < 0 || effect.blurRadius > 100)
                blurPlace.key("radius").fail(QStringLiteral("expected a number from 0 to 100"));
        }
        // An explicit tools list wins; without one, only a plug-in node gets a tool name, derived
        // from its effect id.
        if (obj.contains("tools")) {
            const QJsonArray tools = array(obj.value("tools"), place.key("tools"));
            for (qsizetype i = 0; i < tools.size(); ++i)
                result.tools << text(tools[i], place.key("tools").at(i));
        } else if (effect.kind == NodeEffect::Kind::Plugin) {
            result.tools << pluginToolName(effect.pluginEffect);
        }
        return result;
    }

    // The two known effect ids map to fixed tool names; any other id gives "OFX: " followed by the
    // id.
    static QString pluginToolName(const QString& effectId) {
        if (effectId == QLatin1String(kPluginEffectId))
            return QString::fromLatin1(kPluginToolName);
        if (effectId == QLatin1String(kLegacyPluginEffectId))
            return QString::fromLatin1(kLegacyPluginToolName);
        return QStringLiteral("OFX: ") + effectId;
    }
};

} // namespace

SceneReadResult readScene(const QByteArray& json, const QString& baseFolder,
                          const QString& sourceName) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A parse error gives the byte offset of the problem, prefixed with sourceName, and no scene.
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, sourceName + QStringLiteral(": not valid JSON at byte ") +
                                  QString::number(parseError.offset) + QStringLiteral(": ") +
                                  parseError.errorString()};
    SimScene scene;
    try {
        Reader(scene, baseFolder)
            .readTop(document.isObject() ? QJsonValue(document.object())
                                         : QJsonValue(document.array()));
    } catch (const SceneFault& fault) {
        return {std::nullopt,
                sourceName + QStringLiteral(": ") + QString::fromStdString(fault.what())};
    }
    return {std::move(scene), {}};
}

SceneReadResult readSceneFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, path + QStringLiteral(": cannot be read: ") + file.errorString()};
    // The base folder is the file's own folder, so relative LUT paths resolve next to the scene
    // file.
    return readScene(file.readAll(), QFileInfo(path).absolutePath(), path);
}

} // namespace zv::sim
