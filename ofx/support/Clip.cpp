/*
 * Wraps an instance clip's handle and property set, so callers read its depth, components and
 * connection state as enums or a bool and fetch images through the host's image-effect suite.
 */
#include "ofx/support/Clip.h"

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostSuites.h"

namespace OFX {

Clip::Clip(const std::string& clipName, OfxImageClipHandle clipHandle,
           OfxPropertySetHandle clipProps)
    : name(clipName), handle(clipHandle), props(clipProps) {}

BitDepthEnum Clip::getPixelDepth() const {
    return mapBitDepthStringToEnum(props.propGetString(kOfxImageEffectPropPixelDepth));
}

PixelComponentEnum Clip::getPixelComponents() const {
    return mapPixelComponentStringToEnum(props.propGetString(kOfxImageEffectPropComponents));
}

bool Clip::isConnected() const {
    return props.propGetInt(kOfxImageClipPropConnected) != 0;
}

OfxRectD Clip::getRegionOfDefinition(double time) const {
    OfxRectD rod{0, 0, 0, 0};
    // The status goes to throwSuiteStatusException instead of being returned; rod stays zeroed
    // unless the host fills it.
    throwSuiteStatusException(
        Private::imageEffectSuite().clipGetRegionOfDefinition(handle, time, &rod));
    return rod;
}

Image* Clip::fetchImage(double time) const {
    OfxPropertySetHandle image = nullptr;
    // A failed call and a null image handle both yield nullptr rather than an exception.
    if (Private::imageEffectSuite().clipGetImage(handle, time, nullptr, &image) != kOfxStatOK ||
        image == nullptr) {
        return nullptr;
    }
    try {
        return new Image(image);
    } catch (...) {
        // No Image holds the host image yet, so it is handed back here before the exception
        // propagates.
        Private::imageEffectSuite().clipReleaseImage(image);
        throw;
    }
}

} // namespace OFX
