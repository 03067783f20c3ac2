#pragma once

#include "testing/resolve-sim/Image.h"

#include <QString>
#include <QVariantMap>

// Renders the nodes of OFX plug-ins. The stand-in keeps one plug-in instance per node (nodeId),
// so a node keeps its instance, and with it the plug-in's own state, from render to render.
namespace zv::sim {

class PluginNodeRenderer {
public:
    virtual ~PluginNodeRenderer() = default;

    // Renders the node over the whole frame: source in, output (same size) out. Answers an empty
    // text on success, else what went wrong; the output then holds the source unchanged.
    virtual QString render(int nodeId, const QString& effectId, const QVariantMap& params,
                           const Image& source, Image& output) = 0;

    // The text of the node's "status" parameter, where the plug-in reports its last capture;
    // empty when the node has not rendered or says nothing.
    virtual QString status(int nodeId) const {
        (void)nodeId;
        return {};
    }
};

// The renderer of a stand-in started without a plug-in bundle: plug-in nodes pass the picture
// through and the render says why.
class UnavailablePluginRenderer final : public PluginNodeRenderer {
public:
    QString render(int nodeId, const QString& effectId, const QVariantMap& params,
                   const Image& source, Image& output) override;
};

} // namespace zv::sim
