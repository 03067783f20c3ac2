/*
 * Holds a clip's name, properties and connected image; the mutex lets setImage and image run on
 * different threads.
 */
#include "testing/ofxhost/Clip.h"

#include "ofxImageEffect.h"

namespace zv::ofxhost {

Clip::Clip(std::string name) : clipName(std::move(name)) {}

void Clip::setImage(std::shared_ptr<const FloatImage> image) {
    std::lock_guard lock(mutex);
    connected = std::move(image);
    props.setInt(kOfxImageClipPropConnected, connected ? 1 : 0);
}

std::shared_ptr<const FloatImage> Clip::image() const {
    std::lock_guard lock(mutex);
    return connected;
}

} // namespace zv::ofxhost
