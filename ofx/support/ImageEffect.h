#pragma once

#include "ofx/support/Arguments.h"
#include "ofx/support/Clip.h"
#include "ofx/support/Enums.h"
#include "ofx/support/Params.h"
#include "ofx/support/PropertySet.h"
#include "ofxImageEffect.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace OFX {

// The base of a plug-in's effect instance. The entry point creates one per host instance
// through the factory, routes the instance's actions to the virtual functions below and deletes
// it on destroy. Defaults do nothing, and the entry point then tells the host to use its own
// default behaviour.
class ImageEffect {
public:
    explicit ImageEffect(OfxImageEffectHandle handle);
    virtual ~ImageEffect();
    ImageEffect(const ImageEffect&) = delete;
    ImageEffect& operator=(const ImageEffect&) = delete;

    virtual void purgeCaches() {}
    virtual void syncPrivateData() {}
    virtual void render(const RenderArguments& args) = 0;
    virtual void beginSequenceRender(const BeginSequenceRenderArguments&) {}
    virtual void endSequenceRender(const EndSequenceRenderArguments&) {}
    // True (with the clip and time to pass through) when rendering would change nothing.
    virtual bool isIdentity(const IsIdentityArguments& args, Clip*& identityClip,
                            double& identityTime);
    // True when the region was set; false leaves it to the host.
    virtual bool getRegionOfDefinition(const RegionOfDefinitionArguments& args, OfxRectD& rod);
    virtual void beginEdit() {}
    virtual void endEdit() {}
    virtual void beginChanged(InstanceChangeReason) {}
    virtual void changedParam(const InstanceChangedArgs& args, const std::string& paramName);
    virtual void changedClip(const InstanceChangedArgs& args, const std::string& clipName);
    virtual void endChanged(InstanceChangeReason) {}
    // True when the frame range was set; false leaves it to the host.
    virtual bool getTimeDomain(OfxRangeD& range);

    OfxImageEffectHandle getHandle() const { return _handle; }
    PropertySet& getPropertySet() { return _props; }
    ContextEnum getContext() const { return _context; }

    // Whether the host wants the current render abandoned.
    bool abort() const;

    // Shows the user a message through the host (type as kOfxMessage..., id may be empty).
    // Answers the host's status; kOfxStatReplyYes or kOfxStatReplyNo for a question.
    OfxStatus sendMessage(MessageType type, const std::string& id, const std::string& message);
    // A message that stays on the effect until cleared; hosts without it ignore both.
    OfxStatus setPersistentMessage(MessageType type, const std::string& id,
                                   const std::string& message);
    OfxStatus clearPersistentMessage();

    // Clips and parameters by name, fetched once and owned by the instance. A name the host
    // does not know throws the status exception.
    Clip* fetchClip(const std::string& name);
    IntParam* fetchIntParam(const std::string& name);
    BooleanParam* fetchBooleanParam(const std::string& name);
    ChoiceParam* fetchChoiceParam(const std::string& name);
    StringParam* fetchStringParam(const std::string& name);
    PushButtonParam* fetchPushButtonParam(const std::string& name);

private:
    template <class T> T* fetchParam(const std::string& name);

    OfxImageEffectHandle _handle;
    PropertySet _props;
    ContextEnum _context;
    OfxParamSetHandle _paramSet = nullptr;
    std::mutex _fetchMutex;
    std::map<std::string, std::unique_ptr<Clip>> _clips;
    std::map<std::string, std::unique_ptr<Param>> _params;
};

} // namespace OFX
