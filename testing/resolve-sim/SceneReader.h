#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a scene file (format in README.md) into a SimScene. Every fault is reported with the file,
// the place in the document (such as project.timeline.clips[0].layers[0][2].blur.radius) and what
// was expected; unknown keys are faults too, so a misspelt key never goes unnoticed.
namespace zv::sim {

struct SceneReadResult {
    std::optional<SimScene> scene;
    QString error;
};

SceneReadResult readSceneFile(const QString& path);

// json is the document; relative LUT paths are resolved against baseFolder; sourceName names the
// document in messages.
SceneReadResult readScene(const QByteArray& json, const QString& baseFolder,
                          const QString& sourceName);

} // namespace zv::sim
