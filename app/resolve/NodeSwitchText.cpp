#include "app/resolve/NodeSwitchText.h"

#include "app/platform/ShortenedText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

namespace zv {

namespace {

// The most nodes a message names one by one.
constexpr qsizetype kMostNamedNodes = 5;

// The most characters of a name from the project a message shows.
constexpr qsizetype kLongestShownName = 255;

// "Clip L1 node 2, Clip L1 node 3 and 4 more" for the switches to (enabled) or from that state.
QString placesOf(const QList<NodeSwitch>& switches, bool enabled) {
    QStringList places;
    for (const NodeSwitch& each : switches) {
        const QString place = each.graph + QStringLiteral(" node ") + QString::number(each.node);
        if (each.enabled == enabled && !places.contains(place))
            places.append(place);
    }
    const qsizetype more = places.size() - kMostNamedNodes;
    if (more <= 1)
        return places.join(QStringLiteral(", "));
    return places.first(kMostNamedNodes).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           QString::number(more) + QStringLiteral(" more");
}

} // namespace

// The switches for the program that undoes them, as the capture program said them.
QString nodeSwitchesJson(const QList<NodeSwitch>& switches) {
    QJsonArray list;
    for (const NodeSwitch& each : switches)
        list.append(QJsonObject{{QStringLiteral("graph"), each.graph},
                                {QStringLiteral("node"), each.node},
                                {QStringLiteral("label"), each.label},
                                {QStringLiteral("tools"), QJsonArray::fromStringList(each.tools)},
                                {QStringLiteral("enabled"), each.enabled}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

std::optional<NodeSwitch> sharedHaldSwitch(const QList<NodeSwitch>& switches) {
    for (const NodeSwitch& each : switches) {
        if (each.enabled && !each.graph.startsWith(QLatin1String("Clip L")))
            return each;
    }
    return std::nullopt;
}

QString haldNodeText(const NodeSwitch& hald) {
    QString text = QStringLiteral("the HALD node (") +
                   shortenedInMiddle(hald.graph, kLongestShownName) + QStringLiteral(" node ") +
                   QString::number(hald.node);
    if (!hald.label.isEmpty())
        text += QStringLiteral(", labeled \"") + shortenedInMiddle(hald.label, kLongestShownName) +
                QLatin1Char('"');
    return text + QLatin1Char(')');
}

// What the user checks of the nodes the capture may have switched.
QString nodesToCheck(const QList<NodeSwitch>& switches) {
    const QString hald = placesOf(switches, true);
    const QString spatial = placesOf(switches, false);
    QStringList checks;
    if (!hald.isEmpty())
        checks.append(QStringLiteral("that the HALD node (") + hald + QStringLiteral(") is off"));
    if (!spatial.isEmpty())
        checks.append(QStringLiteral("that the spatial effects it switched off (") + spatial +
                      QStringLiteral(") are as they were before the capture"));
    return QStringLiteral("check ") + checks.join(QStringLiteral(" and "));
}

// What the capture program said it switched, or may have: only what it said. Empty when it asked
// for no switch.
QString switchedIn(const ProgramAnswers& told, const QString& where) {
    const QList<NodeSwitch>& switches = told.switches();
    const bool hald = std::any_of(switches.begin(), switches.end(),
                                  [](const NodeSwitch& each) { return each.enabled; });
    const bool spatial = std::any_of(switches.begin(), switches.end(),
                                     [](const NodeSwitch& each) { return !each.enabled; });
    if (!hald && !spatial)
        return {};
    const QString what = hald && spatial ? QStringLiteral("the HALD node on and the spatial "
                                                          "effects off")
                         : hald          ? QStringLiteral("the HALD node on")
                                         : QStringLiteral("the spatial effects off");
    return QStringLiteral("The capture ") +
           (told.haldSwitchedOn() ? QStringLiteral("switched ")
                                  : QStringLiteral("may have switched ")) +
           what + QLatin1Char(' ') + where;
}

} // namespace zv
