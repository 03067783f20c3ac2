#pragma once

#include "app/resolve/ProgramAnswers.h"

#include <QList>
#include <QString>
#include <optional>

// The node switches an auto-disable capture said it asked for: handed on to the program that
// undoes them, and told to the user where they could not be undone.
namespace zv {

// The switches as the JSON list the program that puts the clip back reads.
QString nodeSwitchesJson(const QList<NodeSwitch>& switches);

// The HALD node's switch when it was made in a graph that no version holds (the colour group's or
// the timeline's), which the clip shares with other clips: the clip going back to its own version
// leaves that switch as it is. None when the HALD node is in the clip's own grade or was not
// switched.
std::optional<NodeSwitch> sharedHaldSwitch(const QList<NodeSwitch>& switches);

// "the HALD node (Pre-Clip node 1, labeled "HALD")", its label cut to a length a person reads.
QString haldNodeText(const NodeSwitch& hald);

// What the user checks of the nodes the capture may have switched: "check that the HALD node
// (Clip L1 node 1) is off and that …", the first few nodes named.
QString nodesToCheck(const QList<NodeSwitch>& switches);

// "The capture switched the HALD node on and the spatial effects off " + where, or "may have
// switched" when the program did not say the HALD node was on: only what it said. Empty when it
// asked for no switch.
QString switchedIn(const ProgramAnswers& told, const QString& where);

} // namespace zv
