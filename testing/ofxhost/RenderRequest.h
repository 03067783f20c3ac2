#pragma once

#include "ofxImageEffect.h"

#include <functional>
#include <optional>
#include <string>

namespace zv::ofxhost {

// Everything about one render call besides the images.
struct RenderRequest {
    OfxTime time = 0.0;
    // The window to render; the output image's bounds when not given.
    std::optional<OfxRectI> renderWindow;
    OfxPointD renderScale{1.0, 1.0};
    std::string field = kOfxImageFieldNone;
    // Sent as "OfxImageEffectPropEyeToRender"; left out of the arguments when not given.
    std::optional<int> view;
    // Marks the render as a thumbnail: the input clips carry "kOfxImageClipPropThumbnail" = 1
    // while it runs (the property is absent otherwise).
    bool thumbnail = false;
    // The host's abort() answers true once this many abort queries were answered during the
    // render (the processors ask once per row). Negative: never abort.
    long abortAfterRows = -1;
    // Called on every abort query of the render with the query's number (1 for the first), on
    // the querying thread, before the answer: lets a test act at a chosen moment of a render.
    // Bands ask from several threads at once, so it must be thread-safe; an instance may run only
    // one render with a hook at a time.
    std::function<void(long query)> onAbortQuery;
    // When false the host refuses the output clip's image, as a host out of memory would.
    bool deliverOutput = true;
};

} // namespace zv::ofxhost
