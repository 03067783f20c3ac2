/*
 * Implements the describe-time view of an effect. Each setter writes one property on the effect's
 * property set, and list-valued properties grow by one entry per call. defineClip and the
 * define...Param calls ask the host to create a clip or parameter and keep the returned descriptor
 * in a map keyed by name. A repeated name returns the stored descriptor instead of defining it
 * with the host a second time.
 */
#include "ofx/support/ImageEffectDescriptor.h"

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostExtensions.h"
#include "ofx/support/HostSuites.h"

namespace OFX {

namespace {

// Appends a value to a multi-dimensional string property.
void appendString(PropertySet& props, const char* name, const std::string& value) {
    // The current dimension is one past the last index, so the value lands in a new slot. With two
    // contexts already listed, it is written at index 2.
    props.propSetString(name, value, props.propGetDimension(name));
}

} // namespace

ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle)
    : effect(handle), props(Private::effectProperties(handle)) {
    throwSuiteStatusException(Private::imageEffectSuite().getParamSet(handle, &paramSet));
}

void ImageEffectDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                      const std::string& longLabel) {
    // Only the main label uses the default form. The short and long labels pass false, like the
    // capability hints below, so a host that rejects them does not stop describe.
    props.propSetString(kOfxPropLabel, label);
    props.propSetString(kOfxPropShortLabel, shortLabel, 0, false);
    props.propSetString(kOfxPropLongLabel, longLabel, 0, false);
}

void ImageEffectDescriptor::setPluginGrouping(const std::string& grouping) {
    props.propSetString(kOfxImageEffectPluginPropGrouping, grouping, 0, false);
}

void ImageEffectDescriptor::setPluginDescription(const std::string& description) {
    props.propSetString(kOfxPropPluginDescription, description, 0, false);
}

void ImageEffectDescriptor::addSupportedContext(ContextEnum context) {
    // Nothing checks for duplicates: adding the same context twice lists it twice.
    appendString(props, kOfxImageEffectPropSupportedContexts, mapContextEnumToString(context));
}

void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum depth) {
    appendString(props, kOfxImageEffectPropSupportedPixelDepths, mapBitDepthEnumToString(depth));
}

// The capability flags below are hints: a host that does not know one, or refuses it, keeps its
// own default, and describe goes on.
void ImageEffectDescriptor::setSingleInstance(bool single) {
    props.propSetInt(kOfxImageEffectPluginPropSingleInstance, single ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setHostFrameThreading(bool hostThreading) {
    props.propSetInt(kOfxImageEffectPluginPropHostFrameThreading, hostThreading ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setSupportsMultiResolution(bool supports) {
    props.propSetInt(kOfxImageEffectPropSupportsMultiResolution, supports ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setSupportsTiles(bool supports) {
    props.propSetInt(kOfxImageEffectPropSupportsTiles, supports ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setTemporalClipAccess(bool temporal) {
    props.propSetInt(kOfxImageEffectPropTemporalClipAccess, temporal ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setRenderTwiceAlways(bool twice) {
    props.propSetInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, twice ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool supports) {
    props.propSetInt(kOfxImageEffectPropSupportsMultipleClipPARs, supports ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setSupportsMultipleClipDepths(bool supports) {
    props.propSetInt(kOfxImageEffectPropSupportsMultipleClipDepths, supports ? 1 : 0, 0, false);
}

void ImageEffectDescriptor::setRenderThreadSafety(RenderSafetyEnum safety) {
    // Unlike the hints above, this write uses the default form of propSetString, not the
    // non-failing one.
    props.propSetString(kOfxImageEffectPluginRenderThreadSafety,
                        mapRenderSafetyEnumToString(safety));
}

void ImageEffectDescriptor::setNoSpatialAwareness(bool noSpatialAwareness) {
    // This property is written as the string "true" or "false", not as an integer like the other
    // flags.
    props.propSetString(kOfxImageEffectPropNoSpatialAwareness,
                        noSpatialAwareness ? "true" : "false", 0, false);
}

ClipDescriptor* ImageEffectDescriptor::defineClip(const std::string& name) {
    auto& slot = clips[name];
    // A failed clipDefine throws with the slot left empty, so the next call with this name asks
    // the host again.
    if (!slot) {
        OfxPropertySetHandle clipProps = nullptr;
        throwSuiteStatusException(
            Private::imageEffectSuite().clipDefine(effect, name.c_str(), &clipProps));
        slot = std::make_unique<ClipDescriptor>(name, clipProps);
    }
    return slot.get();
}

template <class T>
T* ImageEffectDescriptor::defineParam(const std::string& name, const char* type) {
    // A name already defined as another parameter type is refused with kOfxStatErrExists. The same
    // type returns the stored descriptor.
    if (auto it = params.find(name); it != params.end()) {
        if (T* existing = dynamic_cast<T*>(it->second.get())) {
            return existing;
        }
        throw Exception::Suite(kOfxStatErrExists, "parameter " + name + " of another kind");
    }
    OfxPropertySetHandle paramProps = nullptr;
    throwSuiteStatusException(
        Private::parameterSuite().paramDefine(paramSet, type, name.c_str(), &paramProps));
    // The descriptor is stored only after the host has defined the parameter and the constructor
    // has returned, so a failure leaves params unchanged.
    auto param = std::make_unique<T>(name, paramProps);
    T* result = param.get();
    params[name] = std::move(param);
    return result;
}

IntParamDescriptor* ImageEffectDescriptor::defineIntParam(const std::string& name) {
    // The type constant must match the descriptor class, because an existing name is checked by
    // class alone.
    return defineParam<IntParamDescriptor>(name, kOfxParamTypeInteger);
}

BooleanParamDescriptor* ImageEffectDescriptor::defineBooleanParam(const std::string& name) {
    return defineParam<BooleanParamDescriptor>(name, kOfxParamTypeBoolean);
}

ChoiceParamDescriptor* ImageEffectDescriptor::defineChoiceParam(const std::string& name) {
    return defineParam<ChoiceParamDescriptor>(name, kOfxParamTypeChoice);
}

StringParamDescriptor* ImageEffectDescriptor::defineStringParam(const std::string& name) {
    return defineParam<StringParamDescriptor>(name, kOfxParamTypeString);
}

PushButtonParamDescriptor* ImageEffectDescriptor::definePushButtonParam(const std::string& name) {
    return defineParam<PushButtonParamDescriptor>(name, kOfxParamTypePushButton);
}

GroupParamDescriptor* ImageEffectDescriptor::defineGroupParam(const std::string& name) {
    return defineParam<GroupParamDescriptor>(name, kOfxParamTypeGroup);
}

PageParamDescriptor* ImageEffectDescriptor::definePageParam(const std::string& name) {
    return defineParam<PageParamDescriptor>(name, kOfxParamTypePage);
}

} // namespace OFX
