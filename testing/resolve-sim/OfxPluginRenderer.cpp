/*
 * Hosts one OFX bundle and keeps one plug-in instance per node id. On a node's first render, the
 * plug-in is described in the Filter context. The scene's parameter values are then checked
 * against the descriptor and converted, and the instance is created from them and cached.
 * Parameters are read only then, so later calls for the same node render with its first values.
 * Every render wraps a copy of the source as the instance's source image, renders over the full
 * frame and then detaches the source.
 */
#include "testing/resolve-sim/OfxPluginRenderer.h"

#include "testing/ofxhost/OfxHost.h"

#include <algorithm>
#include <exception>

namespace zv::sim {
namespace {

// A scene value as the parameter's type stores it: JSON numbers and Booleans become int or
// double as the parameter asks; texts stay texts.
bool toParamValue(const ofxhost::Param& param, const QVariant& value, ofxhost::ParamValue& out) {
    // An empty value of the parameter's type, used only to learn which variant alternative the
    // parameter stores.
    const ofxhost::ParamValue kind = ofxhost::Param::emptyValueFor(param.type());
    if (std::holds_alternative<std::string>(kind) && value.typeId() == QMetaType::QString) {
        out = value.toString().toStdString();
        return true;
    }
    // A text never fills a numeric parameter.
    if (value.typeId() == QMetaType::QString)
        return false;
    if (std::holds_alternative<int>(kind)) {
        const double n = value.toDouble();
        // Integer parameters take whole numbers only: 3.0 becomes 3, 2.5 is refused; a Boolean
        // converts to 0 or 1.
        if (n != static_cast<double>(static_cast<int>(n)))
            return false;
        out = static_cast<int>(n);
        return true;
    }
    if (std::holds_alternative<double>(kind)) {
        out = value.toDouble();
        return true;
    }
    // Any other parameter type is refused.
    return false;
}

} // namespace

OfxPluginRenderer::OfxPluginRenderer(const QString& bundlePath) {
    // A host that fails to start leaves host_ and bundle_ empty, and every render then reports
    // error_.
    try {
        host_ = std::make_unique<ofxhost::Host>();
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return;
    }
    std::string why;
    bundle_ = host_->loadBundle(bundlePath.toStdString(), why);
    if (!bundle_)
        error_ = QString::fromStdString(why);
}

OfxPluginRenderer::~OfxPluginRenderer() {
    instances_.clear(); // before the bundle that holds their code, before the host
    bundle_.reset();
}

QString OfxPluginRenderer::render(int nodeId, const QString& effectId, const QVariantMap& params,
                                  const Image& source, Image& output) {
    // Copied first, so each early return below leaves the output holding the source.
    output = source;
    if (!bundle_)
        return QStringLiteral("no plug-in bundle: ") + error_;
    auto it = instances_.find(nodeId);
    if (it == instances_.end()) {
        ofxhost::Plugin* plugin = bundle_->findPlugin(effectId.toStdString());
        if (!plugin)
            return QStringLiteral("the bundle offers no effect ") + effectId;
        const std::string context = kOfxImageEffectContextFilter;
        if (plugin->describeInContext(context) != kOfxStatOK)
            return QStringLiteral("describing ") + effectId + QStringLiteral(" failed");
        const ofxhost::Effect* descriptor = plugin->contextDescriptor(context);
        ofxhost::ParamValues saved;
        for (auto p = params.begin(); p != params.end(); ++p) {
            const ofxhost::Param* param = descriptor->findParam(p.key().toStdString());
            // An unknown parameter aborts the creation; nothing is cached, so the next render
            // tries again.
            if (!param)
                return effectId + QStringLiteral(" has no parameter ") + p.key();
            ofxhost::ParamValue value;
            if (!toParamValue(*param, p.value(), value))
                return QStringLiteral("parameter ") + p.key() + QStringLiteral(" cannot hold ") +
                       p.value().toString();
            saved.emplace(p.key().toStdString(), value);
        }
        std::string why;
        std::unique_ptr<ofxhost::Instance> instance = plugin->createInstance(context, saved, why);
        if (!instance)
            return QString::fromStdString(why);
        // Cached only after creation succeeds.
        it = instances_.emplace(nodeId, std::move(instance)).first;
    }

    // The frame's full extent from the origin, used for both the source and the rendered image.
    const OfxRectI bounds{0, 0, source.width, source.height};
    auto input = std::make_shared<ofxhost::FloatImage>();
    input->bounds = bounds;
    input->pixels = source.rgba;
    it->second->setSourceImage(input);
    ofxhost::FloatImage rendered(bounds, 0.0f, 0.0f, 0.0f, 0.0f);
    const OfxStatus status = it->second->render(ofxhost::RenderRequest{}, rendered);
    // Detached after the render, so the instance holds no reference to the frame between renders.
    it->second->setSourceImage(nullptr);
    if (status != kOfxStatOK)
        return QStringLiteral("render failed with OFX status ") + QString::number(status);
    // Reached only on OFX success; on failure the output is still the source copy.
    output.rgba = std::move(rendered.pixels);
    return {};
}

QString OfxPluginRenderer::status(int nodeId) const {
    const auto it = instances_.find(nodeId);
    if (it == instances_.end())
        return {};
    try {
        // A plug-in without a "status" parameter throws, and the method then answers an empty
        // text.
        return QString::fromStdString(it->second->stringParam("status"));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace zv::sim
