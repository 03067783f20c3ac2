#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QString>
#include <vector>

// Which clip the viewer shows and the graphs its picture passes through, in Resolve's order:
// the colour group's pre-clip graph, the clip's layers, the group's post-clip graph, the timeline.
namespace zv::sim {

struct ChainGraph {
    QString name; // "Group Pre-Clip", "Clip L1", ..., "Group Post-Clip", "Timeline"
    const NodeGraph* graph = nullptr;
};

struct RenderChain {
    const Clip* clip = nullptr; // none: no project, timeline or clip
    int clipIndex = -1;
    std::vector<ChainGraph> graphs;
};

// The current video item, else the first clip of video track 1; -1 when there is none.
int currentClipIndex(const SimScene& scene);

RenderChain currentChain(const SimScene& scene);

// The colour group a clip belongs to, or none.
const ColorGroup* groupOf(const Project& project, const Clip& clip);

} // namespace zv::sim
