/*
 * Drives one plug-in instance: an Instance owns the Effect that the plug-in's handle points to and
 * sends every action through its Plugin's callAction. The constructor registers that effect with
 * the Host. The destructor unregisters it, first sending destroy-instance unless Plugin marked the
 * create as failed through discard. Parameter and clip access goes by name and throws
 * std::invalid_argument for unknown names or a wrong kind. render wraps the render action in
 * per-call state (the thread's RenderContext, thumbnail flags, abort budget and hook) and undoes
 * it afterwards.
 */
#include "testing/ofxhost/Instance.h"

#include "testing/ofxhost/Effect.h"
#include "testing/ofxhost/Host.h"
#include "testing/ofxhost/HostInternal.h"
#include "testing/ofxhost/Plugin.h"

#include <stdexcept>

namespace zv::ofxhost {

Instance::Instance(Host& hostRef, Plugin& plugin, std::unique_ptr<Effect> effect,
                   std::string context)
    : host(hostRef), owner(plugin), node(std::move(effect)), contextName(std::move(context)) {
    host.registerEffect(node.get());
}

Instance::~Instance() {
    if (created) {
        // The destroy action is sent while the effect is still registered; unregistering comes
        // after it.
        owner.callAction(kOfxActionDestroyInstance, node.get(), nullptr, nullptr);
    }
    host.unregisterEffect(node.get());
}

OfxImageEffectHandle Instance::handle() const {
    return reinterpret_cast<OfxImageEffectHandle>(node.get());
}

Param& Instance::findParam(const std::string& name) const {
    Param* param = node->findParam(name);
    if (param == nullptr) {
        throw std::invalid_argument("no parameter " + name);
    }
    return *param;
}

ParamValue Instance::param(const std::string& name) const {
    return findParam(name).value();
}

int Instance::intParam(const std::string& name) const {
    const ParamValue value = param(name);
    // Only the int alternative passes, which choice and Boolean parameters also hold. A double
    // parameter read here throws rather than converting.
    if (const int* v = std::get_if<int>(&value)) {
        return *v;
    }
    throw std::invalid_argument("parameter " + name + " holds no integer");
}

double Instance::doubleParam(const std::string& name) const {
    const ParamValue value = param(name);
    if (const double* v = std::get_if<double>(&value)) {
        return *v;
    }
    throw std::invalid_argument("parameter " + name + " holds no double");
}

std::string Instance::stringParam(const std::string& name) const {
    const ParamValue value = param(name);
    if (const std::string* v = std::get_if<std::string>(&value)) {
        return *v;
    }
    throw std::invalid_argument("parameter " + name + " holds no string");
}

PropertySet& Instance::paramProperties(const std::string& name) const {
    return findParam(name).properties();
}

bool Instance::isEnabled(const std::string& name) const {
    return paramProperties(name).getInt(kOfxParamPropEnabled) != 0;
}

bool Instance::isSecret(const std::string& name) const {
    return paramProperties(name).getInt(kOfxParamPropSecret) != 0;
}

void Instance::setParam(const std::string& name, const ParamValue& value) {
    findParam(name).setValue(value);
}

OfxStatus Instance::editParam(const std::string& name, const ParamValue& value, OfxTime time) {
    Param& p = findParam(name);
    // A push-button press arrives as std::monostate: nothing is stored and only instance-changed
    // is sent. Any other pair goes through setValue, which throws on a kind mismatch before any
    // action goes out.
    if (!std::holds_alternative<std::monostate>(value) || p.type() != kOfxParamTypePushButton) {
        p.setValue(value);
    }
    return instanceChanged(name, kOfxChangeUserEdited, time);
}

OfxStatus Instance::instanceChanged(const std::string& paramName, const std::string& reason,
                                    OfxTime time, OfxPointD renderScale) {
    // This call is made only for its throw, so an unknown name fails before begin-instance-changed
    // is sent.
    findParam(paramName);
    PropertySet beginArgs;
    beginArgs.setString(kOfxPropChangeReason, reason);
    // Begin and end get the same arguments, so both carry the reason. Their statuses are ignored,
    // and end is sent even when instance-changed fails.
    owner.callAction(kOfxActionBeginInstanceChanged, node.get(), &beginArgs, nullptr);

    PropertySet args;
    args.setString(kOfxPropType, kOfxTypeParameter);
    args.setString(kOfxPropName, paramName);
    args.setString(kOfxPropChangeReason, reason);
    args.setDouble(kOfxPropTime, time);
    args.setDoubles(kOfxImageEffectPropRenderScale, {renderScale.x, renderScale.y});
    const OfxStatus status =
        owner.callAction(kOfxActionInstanceChanged, node.get(), &args, nullptr);

    owner.callAction(kOfxActionEndInstanceChanged, node.get(), &beginArgs, nullptr);
    return status;
}

void Instance::setClipImage(const std::string& clipName, std::shared_ptr<const FloatImage> image) {
    Clip* clip = node->findClip(clipName);
    // The output clip is refused here, because render's output argument supplies its image.
    if (clip == nullptr || clipName == kOfxImageEffectOutputClipName) {
        throw std::invalid_argument("no input clip " + clipName);
    }
    clip->setImage(std::move(image));
}

PropertySet& Instance::clipProperties(const std::string& clipName) const {
    Clip* clip = node->findClip(clipName);
    if (clip == nullptr) {
        throw std::invalid_argument("no clip " + clipName);
    }
    return clip->properties();
}

namespace {

// Fills the arguments shared by render and is-identity. Each call marks the render non-sequential,
// interactive and full quality, and names an eye only when the request has a view.
void setRenderArgs(PropertySet& args, const RenderRequest& request, OfxRectI window) {
    args.setDouble(kOfxPropTime, request.time);
    args.setString(kOfxImageEffectPropFieldToRender, request.field);
    args.setInts(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2});
    args.setDoubles(kOfxImageEffectPropRenderScale, {request.renderScale.x, request.renderScale.y});
    args.setInt(kOfxImageEffectPropSequentialRenderStatus, 0);
    args.setInt(kOfxImageEffectPropInteractiveRenderStatus, 1);
    args.setInt(kOfxImageEffectPropRenderQualityDraft, 0);
    if (request.view) {
        args.setInt(kOfxImageEffectPropEyeToRender, *request.view);
    }
}

} // namespace

OfxStatus Instance::render(const RenderRequest& request, FloatImage& output) {
    // Without a render window in the request, the whole output image is rendered.
    const OfxRectI window = request.renderWindow.value_or(output.bounds);
    PropertySet args;
    setRenderArgs(args, request, window);

    std::vector<Clip*> inputs;
    for (const auto& clip : node->clips()) {
        if (clip->name() != kOfxImageEffectOutputClipName) {
            inputs.push_back(clip.get());
        }
    }
    // The thumbnail flag is set on the input clips only for this render. Afterwards it is removed
    // rather than zeroed, so outside thumbnail renders the property is absent.
    if (request.thumbnail) {
        for (Clip* clip : inputs) {
            clip->properties().setInt(kOfxImageClipPropThumbnail, 1);
        }
    }
    node->setAbortBudget(request.abortAfterRows);
    if (request.onAbortQuery) {
        node->setAbortHook(request.onAbortQuery); // renders without a hook never touch it
    }

    RenderContext context{node.get(), node->findClip(kOfxImageEffectOutputClipName), &output,
                          &request, nullptr};
    // The previous context is restored after the action, so a render started inside another render
    // on the same thread leaves the outer context in place.
    RenderContext* previous = currentRender();
    currentRender() = &context;
    const OfxStatus status =
        owner.callAction(kOfxImageEffectActionRender, node.get(), &args, nullptr);
    currentRender() = previous;
    // This is set when the output was handed out in a different layout. Its rows are copied back
    // so that output holds what the plug-in wrote.
    if (context.laidOutOutput) {
        context.laidOutOutput->copyTo(output);
    }

    node->stopAborting();
    if (request.onAbortQuery) {
        node->setAbortHook(nullptr);
    }
    if (request.thumbnail) {
        for (Clip* clip : inputs) {
            clip->properties().remove(kOfxImageClipPropThumbnail);
        }
    }
    return status;
}

OfxStatus Instance::isIdentity(const RenderRequest& request, std::string& clipName, OfxTime& time) {
    PropertySet args;
    // Without a render window, the plug-in is told the empty window 0 0 0 0.
    setRenderArgs(args, request, request.renderWindow.value_or(OfxRectI{0, 0, 0, 0}));
    PropertySet out;
    out.setString(kOfxPropName, "");
    // The answer's time starts as the request's, so a plug-in that leaves it unset returns the
    // request's time.
    out.setDouble(kOfxPropTime, request.time);
    const OfxStatus status =
        owner.callAction(kOfxImageEffectActionIsIdentity, node.get(), &args, &out);
    clipName = out.getString(kOfxPropName);
    time = out.getDouble(kOfxPropTime);
    return status;
}

OfxStatus Instance::regionOfDefinition(OfxTime time, OfxPointD renderScale, OfxRectD& rod) {
    PropertySet args;
    args.setDouble(kOfxPropTime, time);
    args.setDoubles(kOfxImageEffectPropRenderScale, {renderScale.x, renderScale.y});
    PropertySet out;
    // rod is both input and output. Its incoming value is preset as the answer, so rod comes back
    // unchanged when the plug-in does not set it.
    out.setDoubles(kOfxImageEffectPropRegionOfDefinition, {rod.x1, rod.y1, rod.x2, rod.y2});
    const OfxStatus status =
        owner.callAction(kOfxImageEffectActionGetRegionOfDefinition, node.get(), &args, &out);
    const std::vector<double> r = out.getDoubles(kOfxImageEffectPropRegionOfDefinition);
    // at() throws std::out_of_range when the plug-in leaves fewer than four values.
    rod = OfxRectD{r.at(0), r.at(1), r.at(2), r.at(3)};
    return status;
}

void Instance::setAbortAfter(long queries) {
    node->setAbortBudget(queries);
}

long Instance::abortQueries() const {
    return node->abortQueries();
}

std::vector<Message> Instance::messages() const {
    return node->messages();
}

} // namespace zv::ofxhost
