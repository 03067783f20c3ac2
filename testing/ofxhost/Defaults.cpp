// The properties the host gives what the plug-in defines, and those an instance carries.

#include "ofxImageEffect.h"
#include "testing/ofxhost/Host.h"
#include "testing/ofxhost/HostInternal.h"
#include "testing/ofxhost/PropertySet.h"

#include <climits>
#include <string>

namespace zv::ofxhost {

// Applies the current host's Strictness to a descriptor's defaults: listed properties are removed
// and, when unknownProperties is set, the set is sealed. A Host must be living, because current()
// is dereferenced.
void applyHostTable(PropertySet& props) {
    const Strictness rules = Host::current()->strictness();
    for (const std::string& name : rules.undefinedProperties) {
        props.remove(name);
    }
    if (rules.unknownProperties) {
        props.seal();
    }
}

// Every label property starts as the given label, and every list property starts empty.
void initEffectDescriptor(PropertySet& props, const std::string& label) {
    props.setString(kOfxPropType, kOfxTypeImageEffect);
    props.setString(kOfxPropLabel, label);
    props.setString(kOfxPropShortLabel, label);
    props.setString(kOfxPropLongLabel, label);
    props.setInts(kOfxPropVersion, {});
    props.setString(kOfxPropVersionLabel, "");
    props.setString(kOfxPropPluginDescription, "");
    props.setString(kOfxImageEffectPluginPropGrouping, "");
    props.setStrings(kOfxImageEffectPropSupportedContexts, {});
    props.setStrings(kOfxImageEffectPropSupportedPixelDepths, {});
    props.setInt(kOfxImageEffectPluginPropSingleInstance, 0);
    props.setString(kOfxImageEffectPluginRenderThreadSafety, kOfxImageEffectRenderInstanceSafe);
    props.setInt(kOfxImageEffectPluginPropHostFrameThreading, 1);
    props.setPointer(kOfxImageEffectPluginPropOverlayInteractV1, nullptr);
    props.setInt(kOfxImageEffectPropSupportsMultiResolution, 1);
    props.setInt(kOfxImageEffectPropSupportsTiles, 1);
    props.setInt(kOfxImageEffectPropTemporalClipAccess, 0);
    props.setInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, 1);
    props.setInt(kOfxImageEffectPropSupportsMultipleClipDepths, 0);
    props.setInt(kOfxImageEffectPropSupportsMultipleClipPARs, 0);
    props.setStrings(kOfxImageEffectPropClipPreferencesSlaveParam, {});
    // The colour application's extension.
    props.setString(kOfxImageEffectPropNoSpatialAwareness, "false");
    // This is called last so that the removals and the seal see every default set above.
    applyHostTable(props);
}

// Fills defaults in layers by parameter type: common ones come first and pages and groups stop
// early. Push buttons stop before the animation and value properties, and the remaining types get
// a type-specific default and range.
void initParamDescriptor(PropertySet& props, const char* name, const char* type) {
    const std::string t(type);
    props.setString(kOfxPropType, kOfxTypeParameter);
    props.setString(kOfxParamPropType, t);
    props.setString(kOfxPropName, name);
    props.setString(kOfxParamPropScriptName, name);
    props.setString(kOfxPropLabel, name);
    props.setString(kOfxPropShortLabel, name);
    props.setString(kOfxPropLongLabel, name);
    props.setString(kOfxParamPropHint, "");
    props.setString(kOfxParamPropParent, "");
    props.setInt(kOfxParamPropSecret, 0);
    props.setInt(kOfxParamPropEnabled, 1);
    props.setPointer(kOfxParamPropDataPtr, nullptr);
    // A page only lists its children, starting with none.
    if (t == kOfxParamTypePage) {
        props.setStrings(kOfxParamPropPageChild, {});
        applyHostTable(props);
        return;
    }
    if (t == kOfxParamTypeGroup) {
        props.setInt(kOfxParamPropGroupOpen, 1);
        applyHostTable(props);
        return;
    }
    props.setInt(kOfxParamPropEvaluateOnChange, 1);
    props.setInt(kOfxParamPropCanUndo, 1);
    // A push button can evaluate and undo but carries no value, so it gets no default.
    if (t == kOfxParamTypePushButton) {
        applyHostTable(props);
        return;
    }
    props.setInt(kOfxParamPropAnimates, 1);
    props.setInt(kOfxParamPropIsAnimating, 0);
    props.setInt(kOfxParamPropIsAutoKeying, 0);
    props.setInt(kOfxParamPropPersistant, 1);
    props.setString(kOfxParamPropCacheInvalidation, kOfxParamInvalidateValueChange);
    // Integers span the whole int range by default, for both the limits and the display limits.
    if (t == kOfxParamTypeInteger) {
        props.setInt(kOfxParamPropDefault, 0);
        props.setInt(kOfxParamPropMin, INT_MIN);
        props.setInt(kOfxParamPropMax, INT_MAX);
        props.setInt(kOfxParamPropDisplayMin, INT_MIN);
        props.setInt(kOfxParamPropDisplayMax, INT_MAX);
    } else if (t == kOfxParamTypeDouble) {
        props.setDouble(kOfxParamPropDefault, 0.0);
        props.setDouble(kOfxParamPropMin, -1e300);
        props.setDouble(kOfxParamPropMax, 1e300);
        props.setDouble(kOfxParamPropDisplayMin, -1e300);
        props.setDouble(kOfxParamPropDisplayMax, 1e300);
        props.setDouble(kOfxParamPropIncrement, 1.0);
        props.setInt(kOfxParamPropDigits, 2);
    } else if (t == kOfxParamTypeBoolean) {
        props.setInt(kOfxParamPropDefault, 0);
    } else if (t == kOfxParamTypeChoice) {
        props.setInt(kOfxParamPropDefault, 0);
        props.setStrings(kOfxParamPropChoiceOption, {});
    } else if (t == kOfxParamTypeString) {
        props.setString(kOfxParamPropDefault, "");
        props.setString(kOfxParamPropStringMode, kOfxParamStringIsSingleLine);
        props.setInt(kOfxParamPropStringFilePathExists, 1);
    }
    // A type string that matches none of the branches keeps only the common and animation
    // properties, with no default.
    applyHostTable(props);
}

// Clip descriptor defaults: not optional, not a mask, no temporal access, tiles supported, and an
// empty list of supported components.
void initClipDescriptor(PropertySet& props, const char* name) {
    props.setString(kOfxPropType, kOfxTypeClip);
    props.setString(kOfxPropName, name);
    props.setString(kOfxPropLabel, name);
    props.setString(kOfxPropShortLabel, name);
    props.setString(kOfxPropLongLabel, name);
    props.setStrings(kOfxImageEffectPropSupportedComponents, {});
    props.setInt(kOfxImageEffectPropTemporalClipAccess, 0);
    props.setInt(kOfxImageClipPropOptional, 0);
    props.setInt(kOfxImageClipPropIsMask, 0);
    props.setString(kOfxImageClipPropFieldExtraction, kOfxImageFieldDoubled);
    props.setInt(kOfxImageEffectPropSupportsTiles, 1);
    applyHostTable(props);
}

// Instance properties are not passed through applyHostTable, so Strictness neither removes nor
// seals them; the same holds for initInstanceClip.
void initInstanceEffect(PropertySet& props, const std::string& context) {
    props.setString(kOfxPropType, kOfxTypeImageEffectInstance);
    props.setString(kOfxImageEffectPropContext, context);
    props.setPointer(kOfxPropInstanceData, nullptr);
    props.setInt(kOfxPropIsInteractive, 1);
    // A 1920 by 1080 project at offset 0 with square pixels, one frame long at 24 frames per
    // second.
    props.setDoubles(kOfxImageEffectPropProjectSize, {1920.0, 1080.0});
    props.setDoubles(kOfxImageEffectPropProjectExtent, {1920.0, 1080.0});
    props.setDoubles(kOfxImageEffectPropProjectOffset, {0.0, 0.0});
    props.setDouble(kOfxImageEffectPropProjectPixelAspectRatio, 1.0);
    props.setDouble(kOfxImageEffectInstancePropEffectDuration, 1.0);
    props.setDouble(kOfxImageEffectPropFrameRate, 24.0);
    props.setInt(kOfxImageEffectInstancePropSequentialRender, 0);
}

// Every instance clip is float RGBA and premultiplied, with square pixels and the single frame
// range 0 to 0.
void initInstanceClip(PropertySet& props, bool isOutput) {
    props.setString(kOfxImageEffectPropPixelDepth, kOfxBitDepthFloat);
    props.setString(kOfxImageEffectPropComponents, kOfxImageComponentRGBA);
    props.setString(kOfxImageClipPropUnmappedPixelDepth, kOfxBitDepthFloat);
    props.setString(kOfxImageClipPropUnmappedComponents, kOfxImageComponentRGBA);
    props.setString(kOfxImageEffectPropPreMultiplication, kOfxImagePreMultiplied);
    props.setDouble(kOfxImagePropPixelAspectRatio, 1.0);
    props.setDouble(kOfxImageEffectPropFrameRate, 24.0);
    props.setDouble(kOfxImageEffectPropUnmappedFrameRate, 24.0);
    props.setDoubles(kOfxImageEffectPropFrameRange, {0.0, 0.0});
    props.setDoubles(kOfxImageEffectPropUnmappedFrameRange, {0.0, 0.0});
    props.setString(kOfxImageClipPropFieldOrder, kOfxImageFieldNone);
    props.setInt(kOfxImageClipPropContinuousSamples, 0);
    // Output clips count as connected from the start; an input becomes connected only when
    // Clip::setImage gives it an image.
    props.setInt(kOfxImageClipPropConnected, isOutput ? 1 : 0);
}

} // namespace zv::ofxhost
