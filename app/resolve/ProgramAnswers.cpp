/*
 * Reads what a Python program wrote on its answer channel, one JSON array per line, each holding a
 * kind and a text. "said" records are sorted by their prefix into the outcome, restore, place,
 * switch and flag fields; "library" and "exception" records set their own fields. A later record
 * of the same kind replaces an earlier one, except switches, which pile up in order. Lines that
 * are not two-string arrays are dropped without error, and so are said lines of unknown form or
 * with unreadable JSON. ClipPlace's texts then render a parsed place for messages, shortening long
 * names in the middle.
 */
#include "app/resolve/ProgramAnswers.h"

#include "app/platform/ShortenedText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <utility>

namespace zv {

namespace {

// The outcome a said line is, if any.
std::optional<ProgramOutcome> outcomeOf(const QString& line) {
    using Kind = ProgramOutcome::Kind;
    // A bare OK is an ok outcome with empty text; it is checked apart because the prefixes below
    // include the colon.
    if (line == QLatin1String("OK"))
        return ProgramOutcome{Kind::ok, {}};
    // The prefix is cut from the text: "WARN:a|b|c|d" gives kind warn with text "a|b|c|d".
    static const std::pair<QLatin1String, Kind> prefixes[] = {
        {QLatin1String("OK:"), Kind::ok},
        {QLatin1String("ERROR:"), Kind::error},
        {QLatin1String("VERSION:"), Kind::version},
        {QLatin1String("WARN:"), Kind::warn},
    };
    for (const auto& [prefix, kind] : prefixes) {
        if (line.startsWith(prefix))
            return ProgramOutcome{kind, line.mid(prefix.size())};
    }
    return std::nullopt;
}

std::optional<VersionRestore> restoreOf(const QString& json) {
    // Unreadable JSON or a non-object gives an empty object, which the required-key check below
    // rejects.
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue previous = object.value(QLatin1String("version"));
    const QJsonValue temporary = object.value(QLatin1String("temporary"));
    const QJsonValue type = object.value(QLatin1String("type"));
    // version and temporary must be strings and type a number; clip is optional and becomes an
    // empty string when missing or not a string.
    if (!previous.isString() || !temporary.isString() || !type.isDouble())
        return std::nullopt;
    return VersionRestore{previous.toString(), temporary.toString(), type.toInt(),
                          object.value(QLatin1String("clip")).toString()};
}

std::optional<NodeSwitch> switchOf(const QString& json) {
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue graph = object.value(QLatin1String("graph"));
    const QJsonValue node = object.value(QLatin1String("node"));
    const QJsonValue label = object.value(QLatin1String("label"));
    const QJsonValue tools = object.value(QLatin1String("tools"));
    const QJsonValue enabled = object.value(QLatin1String("enabled"));
    // Every key is required, and one non-string tool below rejects the whole switch rather than
    // being skipped.
    if (!graph.isString() || !node.isDouble() || !label.isString() || !tools.isArray() ||
        !enabled.isBool())
        return std::nullopt;
    NodeSwitch read{graph.toString(), node.toInt(), label.toString(), {}, enabled.toBool()};
    for (const QJsonValue& tool : tools.toArray()) {
        if (!tool.isString())
            return std::nullopt;
        read.tools.append(tool.toString());
    }
    return read;
}

std::optional<QString> textOf(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A whole number from 1 on; anything else is not known.
std::optional<int> numberOf(const QJsonObject& object, QLatin1String key) {
    const QJsonValue value = object.value(key);
    const double number = value.toDouble(-1);
    // Example: 3 passes, while 0, 2.5, 2e9 or a string are all unknown; the upper bound keeps the
    // int cast in range.
    if (!value.isDouble() || number < 1 || number > 1e9 || number != static_cast<int>(number))
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<ClipPlace> placeOf(const QString& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Unlike restore and switch, a place only has to be an object: each field is optional and a
    // missing one stays unknown.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    ClipPlace place;
    place.timeline = textOf(object, QLatin1String("timeline"));
    place.uniqueId = textOf(object, QLatin1String("id"));
    place.track = numberOf(object, QLatin1String("track"));
    place.index = numberOf(object, QLatin1String("index"));
    place.name = textOf(object, QLatin1String("name"));
    place.version = textOf(object, QLatin1String("version"));
    place.graph = textOf(object, QLatin1String("graph"));
    place.node = numberOf(object, QLatin1String("node"));
    // A missing label becomes empty, which nodeText treats as no label.
    place.label = textOf(object, QLatin1String("label")).value_or(QString());
    // byTool is false unless the key holds true.
    place.byTool = object.value(QLatin1String("byTool")).toBool();
    place.json = json;
    return place;
}

// The most characters of a name from the project a message shows.
constexpr qsizetype kLongestShownName = 255;

QString quoted(const QString& name) {
    // Names over 255 characters are cut in the middle by shortenedInMiddle before being quoted.
    return QLatin1Char('"') + shortenedInMiddle(name, kLongestShownName) + QLatin1Char('"');
}

} // namespace

QString ClipPlace::clipText() const {
    // Example: name "A", track 2, index 5 and timeline "T" give: the clip "A" (video track 2, clip
    // 5) in the timeline "T".
    QString text = name ? QStringLiteral("the clip ") + quoted(*name) : QStringLiteral("the clip");
    // The position appears only when both track and index are known.
    if (track && index)
        text += QStringLiteral(" (video track %1, clip %2)").arg(*track).arg(*index);
    if (version)
        text += QStringLiteral(" on its version ") + quoted(*version);
    if (timeline)
        text += QStringLiteral(" in the timeline ") + quoted(*timeline);
    return text;
}

QString ClipPlace::nodeText() const {
    // Empty unless both graph and node are known; graph "Clip", node 3 and label "Grain" give:
    // Clip node 3, labeled "Grain", with the graph left unquoted.
    if (!graph || !node)
        return {};
    QString text = shortenedInMiddle(*graph, kLongestShownName) + QStringLiteral(" node ") +
                   QString::number(*node);
    if (!label.isEmpty())
        text += QStringLiteral(", labeled ") + quoted(label);
    return text;
}

ProgramAnswers::ProgramAnswers(const QByteArray& channel) {
    for (const QByteArray& line : channel.split('\n')) {
        // A line that is not valid JSON or not an array gives an empty array that the size check
        // drops; so does the empty piece after a final newline.
        const QJsonArray record = QJsonDocument::fromJson(line).array();
        if (record.size() != 2 || !record[0].isString() || !record[1].isString())
            continue;
        const QString kind = record[0].toString();
        QString text = record[1].toString();
        if (kind == QLatin1String("said")) {
            said(text);
        } else if (kind == QLatin1String("library")) {
            // Any text other than "loaded" counts as failed.
            m_library = text == QLatin1String("loaded") ? Library::loaded : Library::failed;
        } else if (kind == QLatin1String("exception")) {
            // Python ends the exception's text with a line break.
            while (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            m_exception = text;
        }
    }
}

void ProgramAnswers::said(const QString& line) {
    // Outcome prefixes are tried first, so a line starting with OK:, ERROR:, VERSION: or WARN:
    // never reaches the other forms; the last outcome said wins.
    if (auto outcome = outcomeOf(line)) {
        m_outcome = std::move(outcome);
    } else if (line.startsWith(QLatin1String("RESTORE:"))) {
        // A malformed RESTORE keeps any earlier restore; 8 is the length of "RESTORE:", as 6 and 7
        // are of the PLACE and SWITCH prefixes below.
        if (auto restore = restoreOf(line.mid(8)))
            m_restore = std::move(restore);
    } else if (line.startsWith(QLatin1String("PLACE:"))) {
        if (auto place = placeOf(line.mid(6)))
            m_place = std::move(place);
    } else if (line == QLatin1String("OFF")) {
        m_switchedOff = true;
    } else if (line.startsWith(QLatin1String("SKIPPED:"))) {
        m_skipped = line.mid(8);
    } else if (line.startsWith(QLatin1String("SWITCH:"))) {
        if (auto switched = switchOf(line.mid(7)))
            m_switches.append(std::move(*switched));
    } else if (line == QLatin1String("MADE")) {
        m_temporaryMade = true;
    } else if (line == QLatin1String("HALD_ON")) {
        m_haldSwitchedOn = true;
    } else if (line == QLatin1String("BACK")) {
        m_clipBack = true;
    } else if (line == QLatin1String("RESTORED:TEMPORARY_LEFT")) {
        // Sets both flags: the clip is back and the temporary version was kept.
        m_clipBack = m_temporaryKept = true;
    } else if (line == QLatin1String("RESTORED")) {
        m_clipBack = m_restored = true;
    }
    // "DEBUG:…" and anything else mean nothing here.
}

} // namespace zv
