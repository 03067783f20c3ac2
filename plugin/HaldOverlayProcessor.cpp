#include "plugin/HaldOverlayProcessor.h"

#include "plugin/HaldRowPainter.h"
#include "plugin/ImageRow.h"

namespace zv {

void HaldOverlayProcessor::multiThreadProcessImages(OfxRectI procWindow) {
    const HaldRowPainter painter(layout);
    // Counted per band and published once, so bands never contend per pixel.
    std::uint64_t cells = 0;
    for (int y = procWindow.y1; y < procWindow.y2; ++y) {
        if (_effect.abort()) {
            interrupted.exchange(true);
            break;
        }
        auto* out = static_cast<float*>(_dstImg->getPixelAddress(procWindow.x1, y));
        if (out == nullptr)
            continue;
        cells += painter.drawRow(y, procWindow.x1, procWindow.x2, imageRow(srcImg, y), out);
    }
    cellsWritten.fetch_add(cells);
}

} // namespace zv
