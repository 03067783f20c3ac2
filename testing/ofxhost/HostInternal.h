#pragma once

// Pieces shared by the host's source files; not part of the host library's interface.

#include "ofxCore.h"
#include "testing/ofxhost/FloatImage.h"
#include "testing/ofxhost/RenderRequest.h"

namespace zv::ofxhost {

class Clip;
class Effect;
class PropertySet;

// The render running on this thread, so that clipGetImage can hand out its output image.
struct RenderContext {
    Effect* effect = nullptr;
    Clip* outputClip = nullptr;
    FloatImage* output = nullptr;
    const RenderRequest* request = nullptr;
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

} // namespace zv::ofxhost
