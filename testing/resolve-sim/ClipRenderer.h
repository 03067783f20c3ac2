#pragma once

#include "testing/resolve-sim/GradeNodeRenderer.h"
#include "testing/resolve-sim/PluginNodeRenderer.h"
#include "testing/resolve-sim/SimScene.h"

#include <QStringList>

// Renders the current clip as the viewer shows it: its source picture through every enabled node
// of its graphs in Resolve's order (RenderChain); disabled nodes pass the picture through. Layers
// are applied one after the other: the stand-in has no layer mixer.
namespace zv::sim {

struct RenderResult {
    bool rendered = false; // false: no project, timeline or clip
    Image image;
    QStringList problems; // one line per node that could not do its work
};

class ClipRenderer {
public:
    explicit ClipRenderer(PluginNodeRenderer& plugins) : plugins_(plugins) {}

    RenderResult render(const SimScene& scene);

private:
    PluginNodeRenderer& plugins_;
    GradeNodeRenderer grades_;
};

// The clip's source: a flat colour, or a gradient (red along x, green along y, blue falling
// along x), opaque.
Image sourcePicture(const SourcePicture& source);

} // namespace zv::sim
