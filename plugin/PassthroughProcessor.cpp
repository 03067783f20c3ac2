#include "plugin/PassthroughProcessor.h"

#include "plugin/ImageRow.h"
#include "plugin/PixelRow.h"

namespace zv {

void PassthroughProcessor::multiThreadProcessImages(OfxRectI procWindow) {
    for (int y = procWindow.y1; y < procWindow.y2; ++y) {
        if (_effect.abort()) {
            interrupted.exchange(true);
            return;
        }
        auto* out = static_cast<float*>(_dstImg->getPixelAddress(procWindow.x1, y));
        if (out != nullptr)
            passThroughRow(imageRow(srcImg, y), procWindow.x1, procWindow.x2, out);
    }
}

} // namespace zv
