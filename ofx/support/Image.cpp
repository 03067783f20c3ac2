/*
 * Wraps a host image's property set. The constructor reads depth, components, row bytes, bounds
 * and the data pointer once, and getPixelAddress computes addresses from those cached values.
 * Rarer properties are read from the host on each call. The destructor hands the image back
 * through the image-effect suite.
 */
#include "ofx/support/Image.h"

#include "ofx/support/HostSuites.h"

#include <cstddef>

namespace OFX {

namespace {

// Zero for none or custom components makes pixelBytes zero, and getPixelAddress then returns
// nullptr for every pixel.
int componentCount(PixelComponentEnum components) {
    switch (components) {
    case ePixelComponentRGBA:
        return 4;
    case ePixelComponentRGB:
        return 3;
    case ePixelComponentAlpha:
        return 1;
    case ePixelComponentNone:
    case ePixelComponentCustom:
        break;
    }
    return 0;
}

// Half is stored in two bytes, like UShort. For example, RGBA float gives pixelBytes 4 × 4 = 16.
int bytesPerComponent(BitDepthEnum depth) {
    switch (depth) {
    case eBitDepthUByte:
        return 1;
    case eBitDepthUShort:
    case eBitDepthHalf:
        return 2;
    case eBitDepthFloat:
        return 4;
    case eBitDepthNone:
    case eBitDepthCustom:
        break;
    }
    return 0;
}

} // namespace

// pixelBytes is computed from depth and components, so those members must stay declared before it
// in the class.
Image::Image(OfxPropertySetHandle handle)
    : props(handle),
      depth(mapBitDepthStringToEnum(props.propGetString(kOfxImageEffectPropPixelDepth))),
      components(mapPixelComponentStringToEnum(props.propGetString(kOfxImageEffectPropComponents))),
      rowBytes(props.propGetInt(kOfxImagePropRowBytes)),
      pixelBytes(componentCount(components) * bytesPerComponent(depth)),
      data(props.propGetPointer(kOfxImagePropData)) {
    bounds.x1 = props.propGetInt(kOfxImagePropBounds, 0);
    bounds.y1 = props.propGetInt(kOfxImagePropBounds, 1);
    bounds.x2 = props.propGetInt(kOfxImagePropBounds, 2);
    bounds.y2 = props.propGetInt(kOfxImagePropBounds, 3);
}

Image::~Image() {
    // Nothing can be reported from a destructor; a host that refuses the release keeps it.
    if (const OfxImageEffectSuiteV1* suite = Private::suites().imageEffect) {
        suite->clipReleaseImage(props.propSetHandle());
    }
}

OfxRectI Image::getRegionOfDefinition() const {
    return OfxRectI{props.propGetInt(kOfxImagePropRegionOfDefinition, 0),
                    props.propGetInt(kOfxImagePropRegionOfDefinition, 1),
                    props.propGetInt(kOfxImagePropRegionOfDefinition, 2),
                    props.propGetInt(kOfxImagePropRegionOfDefinition, 3)};
}

OfxPointD Image::getRenderScale() const {
    return OfxPointD{props.propGetDouble(kOfxImageEffectPropRenderScale, 0),
                     props.propGetDouble(kOfxImageEffectPropRenderScale, 1)};
}

FieldEnum Image::getField() const {
    return mapFieldStringToEnum(props.propGetString(kOfxImagePropField, 0, false));
}

std::string Image::getUniqueIdentifier() const {
    return props.propGetString(kOfxImagePropUniqueIdentifier, 0, false);
}

// Example: with bounds starting at (10, 20), rowBytes 4096 and pixelBytes 16, pixel (12, 21) lies
// 1 × 4096 + 2 × 16 = 4128 bytes from data. The upper bounds x2 and y2 are exclusive.
void* Image::getPixelAddress(int x, int y) const {
    if (data == nullptr || pixelBytes == 0 || x < bounds.x1 || x >= bounds.x2 || y < bounds.y1 ||
        y >= bounds.y2) {
        return nullptr;
    }
    // Row bytes may be negative for hosts that store rows top-down.
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y - bounds.y1) * rowBytes +
                                  static_cast<std::ptrdiff_t>(x - bounds.x1) * pixelBytes;
    return static_cast<char*>(data) + offset;
}

} // namespace OFX
