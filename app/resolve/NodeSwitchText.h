#pragma once

#include "app/resolve/ProgramAnswers.h"

#include <QList>
#include <QString>

// The node switches an auto-disable capture said it asked for: handed on to the program that
// undoes them, and told to the user where they could not be undone.
namespace zv {

// The switches as the JSON list the program that puts the clip back reads.
QString nodeSwitchesJson(const QList<NodeSwitch>& switches);

// What the user checks of the nodes the capture may have switched: "check that the HALD node
// (Clip L1 node 1) is off and that …", the first few nodes named.
QString nodesToCheck(const QList<NodeSwitch>& switches);

// "The capture switched the HALD node on and the spatial effects off " + where, or "may have
// switched" when the program did not say the HALD node was on: only what it said. Empty when it
// asked for no switch.
QString switchedIn(const ProgramAnswers& told, const QString& where);

} // namespace zv
