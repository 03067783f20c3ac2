#pragma once

// Pieces shared by the host's source files; not part of the host library's interface.

#include "ofxCore.h"
#include "testing/ofxhost/FloatImage.h"
#include "testing/ofxhost/RenderRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace zv::ofxhost {

class Clip;
class Effect;
class PropertySet;

// An image's pixels as handed to the plug-in under the strictness rules: rows of rowBytes bytes
// (padded, or negative with the bottom row last in memory); data points at the bottom row.
struct LaidOutImage {
    std::vector<char> bytes;
    char* data = nullptr;
    int rowBytes = 0;

    LaidOutImage(const FloatImage& image, int padding, bool negativeRowBytes);
    // Copies the rows back into image, which has the bounds it was laid out from.
    void copyTo(FloatImage& image) const;
};

// The render running on this thread, so that clipGetImage can hand out its output image.
struct RenderContext {
    Effect* effect = nullptr;
    Clip* outputClip = nullptr;
    FloatImage* output = nullptr;
    const RenderRequest* request = nullptr;
    // The output as handed out when the rules lay images out differently; copied back after.
    std::shared_ptr<LaidOutImage> laidOutOutput;
};
RenderContext*& currentRender();

// The host's fetchSuite.
const void* fetchSuite(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);

// Handle conversions: host objects are what the opaque OFX handles point to.
inline OfxPropertySetHandle toHandle(PropertySet* props) {
    return reinterpret_cast<OfxPropertySetHandle>(props);
}
inline PropertySet* fromHandle(OfxPropertySetHandle handle) {
    return reinterpret_cast<PropertySet*>(handle);
}

// Fills the properties a host gives a parameter or clip when the plug-in defines it, and those
// an instance's effect, clips and parameters carry.
void initParamDescriptor(PropertySet& props, const char* name, const char* type);
void initClipDescriptor(PropertySet& props, const char* name);
void initInstanceEffect(PropertySet& props, const std::string& context);
void initInstanceClip(PropertySet& props, bool isOutput);
// Fills what a host defines for an effect descriptor.
void initEffectDescriptor(PropertySet& props, const std::string& label);
// Leaves out the names the strictness rules say the host lacks, and fixes the table when the
// host answers unknown names as unknown.
void applyHostTable(PropertySet& props);

// The action running on this thread (nullptr outside one), for rules that depend on it.
const char*& currentAction();

} // namespace zv::ofxhost
