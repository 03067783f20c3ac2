#pragma once

#include "testing/ofxhost/FloatImage.h"
#include "testing/ofxhost/PropertySet.h"

#include <memory>
#include <mutex>
#include <string>

namespace zv::ofxhost {

// One clip of a descriptor or an instance. On an instance an input clip is connected when it has
// an image: the host hands that image out for any time the plug-in asks for.
class Clip {
public:
    explicit Clip(std::string name);

    const std::string& name() const { return clipName; }
    PropertySet& properties() { return props; }
    const PropertySet& properties() const { return props; }

    // Connects the clip to the image (or disconnects it with nullptr); sets
    // kOfxImageClipPropConnected and the clip's region of definition to match.
    void setImage(std::shared_ptr<const FloatImage> image);
    std::shared_ptr<const FloatImage> image() const;

private:
    std::string clipName;
    PropertySet props;
    mutable std::mutex mutex;
    std::shared_ptr<const FloatImage> connected;
};

} // namespace zv::ofxhost
