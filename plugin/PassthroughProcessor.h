#pragma once

#include "ofx/support/ImageProcessor.h"

#include <atomic>

namespace zv {

// Copies the source image into the output over the render window; (0, 0, 0, 1) where there is
// no source pixel. During a capture it also copies the source pixels that fall inside the
// capture buffer (the pattern's region from (0, 0)), and marks the buffer's pixels of its rows
// that get none as NaN; rows outside the render window are the caller's. Stops a band when the host
// asks to abort and remembers that it did.
class PassthroughProcessor : public OFX::ImageProcessor {
public:
    explicit PassthroughProcessor(OFX::ImageEffect& effect) : OFX::ImageProcessor(effect) {}
    ~PassthroughProcessor() override = default;

    void setSrcImg(OFX::Image* image) { srcImg = image; }
    // width × height RGBA float pixels, row-major without padding; nullptr for no capture.
    void setCaptureBuffer(float* buffer, int width, int height);
    bool wasInterrupted() const { return interrupted.load(); }

    void multiThreadProcessImages(OfxRectI procWindow) override;

private:
    OFX::Image* srcImg = nullptr;
    float* captureBuffer = nullptr;
    int captureWidth = 0;
    int captureHeight = 0;
    std::atomic<bool> interrupted{false};
};

} // namespace zv
