/*
 * Writes one clip's describe-time properties: supported components are appended one at a time, and
 * each flag is written as a 0 or 1 int at index 0.
 */
#include "ofx/support/ClipDescriptor.h"

#include "ofxImageEffect.h"

namespace OFX {

ClipDescriptor::ClipDescriptor(const std::string& clipName, OfxPropertySetHandle handle)
    : name(clipName), props(handle) {}

void ClipDescriptor::addSupportedComponent(PixelComponentEnum components) {
    // The current dimension is the next free index: with RGBA and Alpha already set, count is 2,
    // so the new component lands at index 2.
    const int count = props.propGetDimension(kOfxImageEffectPropSupportedComponents);
    props.propSetString(kOfxImageEffectPropSupportedComponents,
                        mapPixelComponentEnumToString(components), count);
}

// Hints, like the effect's capability flags: a refusal keeps the host's default.
void ClipDescriptor::setSupportsTiles(bool supports) {
    props.propSetInt(kOfxImageEffectPropSupportsTiles, supports ? 1 : 0, 0, false);
}

void ClipDescriptor::setTemporalClipAccess(bool temporal) {
    props.propSetInt(kOfxImageEffectPropTemporalClipAccess, temporal ? 1 : 0, 0, false);
}

void ClipDescriptor::setIsMask(bool mask) {
    props.propSetInt(kOfxImageClipPropIsMask, mask ? 1 : 0, 0, false);
}

void ClipDescriptor::setOptional(bool optional) {
    props.propSetInt(kOfxImageClipPropOptional, optional ? 1 : 0, 0, false);
}

} // namespace OFX
