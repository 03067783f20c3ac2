/*
 * Implements the pass-through bands. Each thread copies its rows from source to output and also
 * into the capture buffer for rows below captureHeight.
 */
#include "plugin/PassthroughProcessor.h"

#include "plugin/ImageRow.h"
#include "plugin/PixelRow.h"

#include <cstddef>

namespace zv {

// A null buffer or a non-positive size disables capture: width and height become 0, so no row
// qualifies.
void PassthroughProcessor::setCaptureBuffer(float* buffer, int width, int height) {
    const bool usable = buffer != nullptr && width > 0 && height > 0;
    captureBuffer = usable ? buffer : nullptr;
    captureWidth = usable ? width : 0;
    captureHeight = usable ? height : 0;
}

void PassthroughProcessor::multiThreadProcessImages(OfxRectI procWindow) {
    for (int y = procWindow.y1; y < procWindow.y2; ++y) {
        // Checked per row. The atomic flag lets any band report the abort through wasInterrupted.
        if (_effect.abort()) {
            interrupted.exchange(true);
            return;
        }
        float* capture = nullptr;
        // Buffer row y starts at captureWidth × y × 4 floats; width 512 and y = 2 give an offset
        // of 4096.
        if (captureBuffer != nullptr && y >= 0 && y < captureHeight)
            capture = captureBuffer +
                      static_cast<std::size_t>(captureWidth) * static_cast<std::size_t>(y) * 4;
        auto* out = static_cast<float*>(_dstImg->getPixelAddress(procWindow.x1, y));
        if (out == nullptr) {
            // A row with no output pixel delivers nothing, so its capture row is marked NaN for
            // extraction to reject.
            if (capture != nullptr)
                fillNotReceived(capture, captureWidth);
            continue;
        }
        passThroughRow(imageRow(srcImg, y), procWindow.x1, procWindow.x2, out, capture,
                       captureWidth);
    }
}

} // namespace zv
