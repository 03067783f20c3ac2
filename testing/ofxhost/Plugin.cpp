/*
 * Runs one plug-in's life cycle in order: load (setHost, then the load action), describe into a
 * registered descriptor Effect, describe-in-context on a clone of it, and createInstance on a
 * clone of that context descriptor. Each step first runs the one before and caches its result, so
 * createInstance alone performs every step once. A failed step unregisters and drops its effect,
 * so a later call retries. callAction records the running action for this thread around each call
 * into mainEntry, and the destructor unregisters the cached descriptors.
 */
#include "testing/ofxhost/Plugin.h"

#include "ofxImageEffect.h"
#include "testing/ofxhost/Effect.h"
#include "testing/ofxhost/Host.h"
#include "testing/ofxhost/HostInternal.h"
#include "testing/ofxhost/Instance.h"

namespace zv::ofxhost {

namespace {

// A plug-in that leaves an action to the host answers kOfxStatReplyDefault, which counts as
// success.
bool succeeded(OfxStatus status) {
    return status == kOfxStatOK || status == kOfxStatReplyDefault;
}

std::string statusText(OfxStatus status) {
    return "status " + std::to_string(status);
}

} // namespace

Plugin::Plugin(Host& owner, OfxPlugin* plugin) : host(owner), ofxPlugin(plugin) {}

Plugin::~Plugin() {
    for (auto& entry : contexts) {
        host.unregisterEffect(entry.second.get());
    }
    if (described) {
        host.unregisterEffect(described.get());
    }
}

std::string Plugin::identifier() const {
    return ofxPlugin->pluginIdentifier != nullptr ? ofxPlugin->pluginIdentifier : "";
}

std::string Plugin::api() const {
    return ofxPlugin->pluginApi != nullptr ? ofxPlugin->pluginApi : "";
}

int Plugin::apiVersion() const {
    return ofxPlugin->apiVersion;
}

unsigned Plugin::versionMajor() const {
    return ofxPlugin->pluginVersionMajor;
}

unsigned Plugin::versionMinor() const {
    return ofxPlugin->pluginVersionMinor;
}

OfxStatus Plugin::callAction(const char* action, const void* handle, PropertySet* inArgs,
                             PropertySet* outArgs) {
    // The enclosing action is saved and restored, so after a call nested inside another action,
    // currentAction names the outer action again.
    const char* outer = currentAction();
    currentAction() = action;
    const OfxStatus status =
        ofxPlugin->mainEntry(action, handle, inArgs != nullptr ? toHandle(inArgs) : nullptr,
                             outArgs != nullptr ? toHandle(outArgs) : nullptr);
    currentAction() = outer;
    return status;
}

OfxStatus Plugin::ensureLoaded() {
    if (loaded) {
        return kOfxStatOK;
    }
    // The host pointer is handed over before the load action, the first action the plug-in
    // receives.
    ofxPlugin->setHost(host.ofxHost());
    const OfxStatus status = callAction(kOfxActionLoad, nullptr, nullptr, nullptr);
    // A failed load is not remembered, so the next call tries again. A reply-default answer is
    // reported as kOfxStatOK.
    loaded = succeeded(status);
    return loaded ? kOfxStatOK : status;
}

void Plugin::unload() {
    if (loaded) {
        callAction(kOfxActionUnload, nullptr, nullptr, nullptr);
        loaded = false;
    }
}

OfxStatus Plugin::describe() {
    if (described) {
        return kOfxStatOK;
    }
    if (OfxStatus status = ensureLoaded(); status != kOfxStatOK) {
        return status;
    }
    PropertySet props;
    initEffectDescriptor(props, identifier());
    auto effect = std::make_unique<Effect>(std::move(props));
    host.registerEffect(effect.get());
    const OfxStatus status = callAction(kOfxActionDescribe, effect.get(), nullptr, nullptr);
    if (!succeeded(status)) {
        host.unregisterEffect(effect.get());
        return status;
    }
    described = std::move(effect);
    return kOfxStatOK;
}

OfxStatus Plugin::describeInContext(const std::string& context) {
    if (contexts.count(context) != 0) {
        return kOfxStatOK;
    }
    if (OfxStatus status = describe(); status != kOfxStatOK) {
        return status;
    }
    // Each context starts from a copy of the describe result, so what one context adds stays out
    // of the others.
    auto effect = described->clone();
    host.registerEffect(effect.get());
    PropertySet inArgs;
    inArgs.setString(kOfxImageEffectPropContext, context);
    const OfxStatus status =
        callAction(kOfxImageEffectActionDescribeInContext, effect.get(), &inArgs, nullptr);
    if (!succeeded(status)) {
        host.unregisterEffect(effect.get());
        return status;
    }
    contexts[context] = std::move(effect);
    return kOfxStatOK;
}

const Effect* Plugin::contextDescriptor(const std::string& context) const {
    auto it = contexts.find(context);
    return it == contexts.end() ? nullptr : it->second.get();
}

std::unique_ptr<Instance> Plugin::createInstance(const std::string& context,
                                                 const ParamValues& savedValues,
                                                 std::string& error) {
    if (OfxStatus status = describeInContext(context); status != kOfxStatOK) {
        error = "describing " + identifier() + " in " + context + " failed: " + statusText(status);
        return nullptr;
    }
    // The entry exists because describeInContext succeeded just above. Cloning leaves the cached
    // context descriptor unchanged by the instance.
    auto effect = contexts[context]->clone();
    initInstanceEffect(effect->properties(), context);
    for (const auto& clip : effect->clips()) {
        initInstanceClip(clip->properties(), clip->name() == kOfxImageEffectOutputClipName);
    }
    for (const auto& param : effect->params()) {
        PropertySet& props = param->properties();
        props.setString(kOfxPropType, kOfxTypeParameterInstance);
        // A parameter with a default starts at that default; pointer defaults are skipped. A
        // parameter without a default keeps the empty value of its type.
        if (!props.has(kOfxParamPropDefault)) {
            continue;
        }
        switch (props.type(kOfxParamPropDefault)) {
        case PropertySet::Type::Int:
            param->setValue(props.getInt(kOfxParamPropDefault));
            break;
        case PropertySet::Type::Double:
            param->setValue(props.getDouble(kOfxParamPropDefault));
            break;
        case PropertySet::Type::String:
            param->setValue(props.getString(kOfxParamPropDefault));
            break;
        case PropertySet::Type::Pointer:
            break;
        }
    }
    // Saved values are applied after the defaults and override them. An unknown name or wrong kind
    // fails here, before the effect is registered or create-instance is sent.
    for (const auto& [name, value] : savedValues) {
        Param* param = effect->findParam(name);
        if (param == nullptr) {
            error = identifier() + " has no parameter " + name;
            return nullptr;
        }
        try {
            param->setValue(value);
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    }
    // The Instance constructor registers the effect, so the host knows the plug-in's handle by the
    // time create-instance runs.
    auto instance = std::make_unique<Instance>(host, *this, std::move(effect), context);
    const OfxStatus status =
        callAction(kOfxActionCreateInstance, instance->handle(), nullptr, nullptr);
    if (!succeeded(status)) {
        // discard stops the destructor from sending destroy-instance for an instance the plug-in
        // never created; the effect is still unregistered.
        instance->discard();
        error = "creating an instance of " + identifier() + " failed: " + statusText(status);
        return nullptr;
    }
    return instance;
}

} // namespace zv::ofxhost
