#include "app/resolve/ProgramAnswers.h"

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
    if (line == QLatin1String("OK"))
        return ProgramOutcome{Kind::ok, {}};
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
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue previous = object.value(QLatin1String("version"));
    const QJsonValue temporary = object.value(QLatin1String("temporary"));
    const QJsonValue type = object.value(QLatin1String("type"));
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

} // namespace

ProgramAnswers::ProgramAnswers(const QByteArray& channel) {
    for (const QByteArray& line : channel.split('\n')) {
        const QJsonArray record = QJsonDocument::fromJson(line).array();
        if (record.size() != 2 || !record[0].isString() || !record[1].isString())
            continue;
        const QString kind = record[0].toString();
        QString text = record[1].toString();
        if (kind == QLatin1String("said")) {
            said(text);
        } else if (kind == QLatin1String("library")) {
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
    if (auto outcome = outcomeOf(line)) {
        m_outcome = std::move(outcome);
    } else if (line.startsWith(QLatin1String("RESTORE:"))) {
        if (auto restore = restoreOf(line.mid(8)))
            m_restore = std::move(restore);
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
        m_clipBack = m_temporaryKept = true;
    } else if (line == QLatin1String("RESTORED")) {
        m_clipBack = m_restored = true;
    }
    // "DEBUG:…" and anything else mean nothing here.
}

} // namespace zv
