#include "ofx/support/ClipDescriptor.h"

#include "ofxImageEffect.h"

namespace OFX {

ClipDescriptor::ClipDescriptor(const std::string& clipName, OfxPropertySetHandle handle)
    : name(clipName), props(handle) {}

void ClipDescriptor::addSupportedComponent(PixelComponentEnum components) {
    const int count = props.propGetDimension(kOfxImageEffectPropSupportedComponents);
    props.propSetString(kOfxImageEffectPropSupportedComponents,
                        mapPixelComponentEnumToString(components), count);
}

void ClipDescriptor::setSupportsTiles(bool supports) {
    props.propSetInt(kOfxImageEffectPropSupportsTiles, supports ? 1 : 0);
}

void ClipDescriptor::setTemporalClipAccess(bool temporal) {
    props.propSetInt(kOfxImageEffectPropTemporalClipAccess, temporal ? 1 : 0);
}

void ClipDescriptor::setIsMask(bool mask) {
    props.propSetInt(kOfxImageClipPropIsMask, mask ? 1 : 0);
}

void ClipDescriptor::setOptional(bool optional) {
    props.propSetInt(kOfxImageClipPropOptional, optional ? 1 : 0);
}

} // namespace OFX
