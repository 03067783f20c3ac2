/*
 * Declares the describe-time effect wrapper. It keeps the effect handle, its property and
 * parameter sets, and owning maps of the clip and parameter descriptors it has created.
 */
#pragma once

#include "ofx/support/ClipDescriptor.h"
#include "ofx/support/Enums.h"
#include "ofx/support/ParamDescriptors.h"
#include "ofx/support/PropertySet.h"
#include "ofxImageEffect.h"

#include <map>
#include <memory>
#include <string>

namespace OFX {

// The effect as the describe and describe-in-context actions see it: effect-wide properties,
// clips and parameters. It owns the clip and parameter descriptors it hands out.
class ImageEffectDescriptor {
public:
    // Reads the effect's property set and parameter set from the host, and throws if either call
    // fails.
    explicit ImageEffectDescriptor(OfxImageEffectHandle handle);
    ImageEffectDescriptor(const ImageEffectDescriptor&) = delete;
    ImageEffectDescriptor& operator=(const ImageEffectDescriptor&) = delete;

    PropertySet& getPropertySet() { return props; }

    // The host must accept the main label; the short and long labels are optional.
    void setLabels(const std::string& label, const std::string& shortLabel,
                   const std::string& longLabel);
    void setPluginGrouping(const std::string& grouping);
    void setPluginDescription(const std::string& description);
    void addSupportedContext(ContextEnum context);
    void addSupportedBitDepth(BitDepthEnum depth);
    void setSingleInstance(bool single);
    void setHostFrameThreading(bool hostThreading);
    void setSupportsMultiResolution(bool supports);
    void setSupportsTiles(bool supports);
    void setTemporalClipAccess(bool temporal);
    void setRenderTwiceAlways(bool twice);
    void setSupportsMultipleClipPARs(bool supports);
    void setSupportsMultipleClipDepths(bool supports);
    void setRenderThreadSafety(RenderSafetyEnum safety);
    // "OfxImageEffectPropNoSpatialAwareness": ignored by hosts that do not know it.
    void setNoSpatialAwareness(bool noSpatialAwareness);

    // Returns the stored descriptor for a name already defined. The pointer stays valid while this
    // object lives.
    ClipDescriptor* defineClip(const std::string& name);

    // Each define call returns the existing descriptor when the name was defined with the same
    // type, and throws when it was defined with another.
    IntParamDescriptor* defineIntParam(const std::string& name);
    BooleanParamDescriptor* defineBooleanParam(const std::string& name);
    ChoiceParamDescriptor* defineChoiceParam(const std::string& name);
    StringParamDescriptor* defineStringParam(const std::string& name);
    PushButtonParamDescriptor* definePushButtonParam(const std::string& name);
    GroupParamDescriptor* defineGroupParam(const std::string& name);
    PageParamDescriptor* definePageParam(const std::string& name);

private:
    template <class T> T* defineParam(const std::string& name, const char* type);

    OfxImageEffectHandle effect;
    PropertySet props;
    OfxParamSetHandle paramSet = nullptr;
    // Keyed by name. The unique_ptr owners keep descriptor addresses fixed as entries are added.
    std::map<std::string, std::unique_ptr<ClipDescriptor>> clips;
    std::map<std::string, std::unique_ptr<ParamDescriptor>> params;
};

} // namespace OFX
