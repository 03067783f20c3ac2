#pragma once

#include "ofx/support/Enums.h"
#include "ofx/support/PropertySet.h"
#include "ofxImageEffect.h"

#include <string>

namespace OFX {

// An image fetched from a clip. It is released back to the host when destroyed.
class Image {
public:
    explicit Image(OfxPropertySetHandle handle);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    PropertySet& getPropertySet() { return props; }

    BitDepthEnum getPixelDepth() const { return depth; }
    PixelComponentEnum getPixelComponents() const { return components; }
    const OfxRectI& getBounds() const { return bounds; }
    OfxRectI getRegionOfDefinition() const;
    int getRowBytes() const { return rowBytes; }
    OfxPointD getRenderScale() const;
    FieldEnum getField() const;
    std::string getUniqueIdentifier() const;
    void* getPixelData() const { return data; }

    // The address of pixel (x, y), or nullptr when (x, y) lies outside the bounds.
    void* getPixelAddress(int x, int y) const;

private:
    PropertySet props;
    BitDepthEnum depth;
    PixelComponentEnum components;
    OfxRectI bounds{};
    int rowBytes;
    int pixelBytes;
    void* data;
};

} // namespace OFX
