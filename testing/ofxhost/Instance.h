#pragma once

#include "ofxImageEffect.h"
#include "testing/ofxhost/FloatImage.h"
#include "testing/ofxhost/Message.h"
#include "testing/ofxhost/Param.h"
#include "testing/ofxhost/RenderRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace zv::ofxhost {

class Effect;
class Host;
class Plugin;
class PropertySet;

// One instance of a plug-in in a context (one node of a host's graph). Parameter access by
// script name throws std::invalid_argument for an unknown name or a value of the wrong kind.
class Instance {
public:
    Instance(Host& host, Plugin& plugin, std::unique_ptr<Effect> effect, std::string context);
    // Sends the destroy-instance action.
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    Plugin& plugin() const { return owner; }
    const std::string& context() const { return contextName; }
    Effect& effect() const { return *node; }
    OfxImageEffectHandle handle() const;

    // Parameters.
    ParamValue param(const std::string& name) const;
    int intParam(const std::string& name) const; // integer, choice and Boolean parameters
    double doubleParam(const std::string& name) const;
    std::string stringParam(const std::string& name) const;
    // What the plug-in asked to set the parameter to, refused writes included
    // (Param::pluginWrites).
    std::vector<ParamValue> paramWrites(const std::string& name) const;
    PropertySet& paramProperties(const std::string& name) const;
    bool isEnabled(const std::string& name) const; // kOfxParamPropEnabled
    bool isSecret(const std::string& name) const;  // kOfxParamPropSecret
    // Sets the value as opening a saved project would: the plug-in is not told.
    void setParam(const std::string& name, const ParamValue& value);
    // A user edit: sets the value, then sends instance-changed with kOfxChangeUserEdited.
    OfxStatus editParam(const std::string& name, const ParamValue& value, OfxTime time = 0.0);
    // Sends begin-instance-changed, instance-changed for the parameter with the reason
    // (kOfxChangeUserEdited, kOfxChangePluginEdited or kOfxChangeTime) and
    // end-instance-changed; the instance-changed action's status.
    OfxStatus instanceChanged(const std::string& paramName, const std::string& reason,
                              OfxTime time = 0.0, OfxPointD renderScale = {1.0, 1.0});

    // Clips. An input clip is connected while it has an image; "Source" is the simple input.
    void setClipImage(const std::string& clipName, std::shared_ptr<const FloatImage> image);
    void setSourceImage(std::shared_ptr<const FloatImage> image) {
        setClipImage(kOfxImageEffectSimpleSourceClipName, std::move(image));
    }
    PropertySet& clipProperties(const std::string& clipName) const;

    // Renders into output (its bounds are the output image's bounds) and returns the render
    // action's status. Pixels outside what the plug-in writes keep their values.
    OfxStatus render(const RenderRequest& request, FloatImage& output);
    // The is-identity and region-of-definition actions; kOfxStatReplyDefault when the plug-in
    // leaves the answer to the host.
    OfxStatus isIdentity(const RenderRequest& request, std::string& clipName, OfxTime& time);
    OfxStatus regionOfDefinition(OfxTime time, OfxPointD renderScale, OfxRectD& rod);

    // Abort for actions other than render (render uses its request's budget): abort() answers
    // true after this many queries; negative never.
    void setAbortAfter(long queries);
    // How often the plug-in asked abort() since the last render began or setAbortAfter.
    long abortQueries() const;

    // Messages the plug-in sent about this instance, oldest first.
    std::vector<Message> messages() const;

private:
    friend class Plugin;
    // Forget the plug-in's side: its create-instance action failed, so no destroy is sent.
    void discard() { created = false; }
    Param& findParam(const std::string& name) const;

    Host& host;
    Plugin& owner;
    bool created = true;
    std::unique_ptr<Effect> node;
    std::string contextName;
};

} // namespace zv::ofxhost
