#include "plugin/PassthroughProcessor.h"

namespace zv {

void PassthroughProcessor::multiThreadProcessImages(OfxRectI procWindow) {
    for (int y = procWindow.y1; y < procWindow.y2; ++y) {
        if (_effect.abort()) {
            interrupted.exchange(true);
            return;
        }
        auto* out = static_cast<float*>(_dstImg->getPixelAddress(procWindow.x1, y));
        if (out == nullptr) {
            continue;
        }
        for (int x = procWindow.x1; x < procWindow.x2; ++x, out += 4) {
            const auto* in = srcImg != nullptr
                                 ? static_cast<const float*>(srcImg->getPixelAddress(x, y))
                                 : nullptr;
            if (in == nullptr) {
                out[0] = 0.0f;
                out[1] = 0.0f;
                out[2] = 0.0f;
                out[3] = 1.0f;
            } else {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = in[3];
            }
        }
    }
}

} // namespace zv
