#pragma once

#include "testing/resolve-sim/PluginNodeRenderer.h"

#include <QString>
#include <map>
#include <memory>

namespace zv::ofxhost {
class Bundle;
class Host;
class Instance;
} // namespace zv::ofxhost

// Renders plug-in nodes through the test OFX host with a real bundle, as Resolve renders them:
// one instance per node in the Filter context, opened with the node's parameter values, fed the
// picture as its source clip and rendered over the whole frame at time 0.
namespace zv::sim {

class OfxPluginRenderer final : public PluginNodeRenderer {
public:
    // Loads the bundle (an "X.ofx.bundle" folder); check error(). One per process, as the host.
    explicit OfxPluginRenderer(const QString& bundlePath);
    ~OfxPluginRenderer() override;

    QString error() const { return error_; }

    QString render(int nodeId, const QString& effectId, const QVariantMap& params,
                   const Image& source, Image& output) override;
    QString status(int nodeId) const override;

private:
    std::unique_ptr<ofxhost::Host> host_;
    std::unique_ptr<ofxhost::Bundle> bundle_;
    std::map<int, std::unique_ptr<ofxhost::Instance>> instances_; // by node id
    QString error_;
};

} // namespace zv::sim
