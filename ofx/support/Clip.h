#pragma once

#include "ofx/support/Enums.h"
#include "ofx/support/Image.h"
#include "ofx/support/PropertySet.h"
#include "ofxImageEffect.h"

#include <memory>
#include <string>

namespace OFX {

// An instance's clip. The effect instance fetches and owns it.
class Clip {
public:
    Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& getName() const { return name; }
    PropertySet& getPropertySet() { return props; }
    const PropertySet& getPropertySet() const { return props; }
    OfxImageClipHandle getHandle() const { return handle; }

    BitDepthEnum getPixelDepth() const;
    PixelComponentEnum getPixelComponents() const;
    bool isConnected() const;
    OfxRectD getRegionOfDefinition(double time) const;

    // The image at the time, or nullptr when the host delivers none. The caller owns it.
    Image* fetchImage(double time) const;

private:
    std::string name;
    OfxImageClipHandle handle;
    PropertySet props;
};

} // namespace OFX
