#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QString>
#include <optional>

// Still files as the gallery exports and imports them: ".drx" holds the grade (GradeDocument),
// ".jpg" and ".dpx" the picture, each with the grade's ".drx" beside it as Resolve writes it.
namespace zv::sim {

// "drx", "jpg" or "dpx".
bool isStillFormat(const QString& format);

// Writes base + "." + format (and base + ".drx" beside a picture) as the mode says: Normal
// writes them, Fail writes nothing and answers false, NoFiles writes nothing and answers true,
// ImageOnly writes the picture alone (and for "drx" nothing).
bool writeStillFiles(const Still& still, const Image& frame, const QString& base,
                     const QString& format, StillExportMode mode);

// A still from a still file (the grade of a ".drx"); none when the path is no still file.
std::optional<Still> readStillFile(const QString& path);

} // namespace zv::sim
