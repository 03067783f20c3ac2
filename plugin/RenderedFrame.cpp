/*
 * Builds a CaptureFrame from a render call's time, scale, field, view and render-window size, plus
 * the caller's layout.
 */
#include "plugin/RenderedFrame.h"

#include <cstdint>

namespace zv {

CaptureFrame renderedFrame(const OFX::RenderArguments& args, const HaldLayoutSpec& layout) {
    CaptureFrame frame;
    frame.time = args.time;
    frame.renderScaleX = args.renderScale.x;
    frame.renderScaleY = args.renderScale.y;
    frame.field = static_cast<std::int32_t>(args.fieldToRender);
    frame.view = args.renderView;
    // Extent of the render window: x1 = 10 and x2 = 110 give width 100.
    frame.renderWidth = args.renderWindow.x2 - args.renderWindow.x1;
    frame.renderHeight = args.renderWindow.y2 - args.renderWindow.y1;
    frame.layout = layout;
    return frame;
}

} // namespace zv
