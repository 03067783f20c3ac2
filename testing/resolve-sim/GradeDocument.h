#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QString>

// The current clip's grade as a small XML document: what a grabbed still remembers and what a
// ".drx" file of this stand-in holds (the graphs in render order, each node's label, tools,
// switch and effect).
namespace zv::sim {

QString gradeDocument(const SimScene& scene);

} // namespace zv::sim
