#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QJsonObject>

// Writes the project back out in the scene format, so that tests can read the state a program
// left behind (node switches, versions, albums, stills) with the same keys they wrote it in.
namespace zv::sim {

QJsonObject writeScene(const SimScene& scene);

} // namespace zv::sim
