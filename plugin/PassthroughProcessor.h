#pragma once

#include "ofx/support/ImageProcessor.h"

#include <atomic>

namespace zv {

// Copies the source image into the output over the render window; (0, 0, 0, 1) where there is
// no source pixel. Stops a band when the host asks to abort and remembers that it did.
class PassthroughProcessor : public OFX::ImageProcessor {
public:
    explicit PassthroughProcessor(OFX::ImageEffect& effect) : OFX::ImageProcessor(effect) {}
    ~PassthroughProcessor() override = default;

    void setSrcImg(OFX::Image* image) { srcImg = image; }
    bool wasInterrupted() const { return interrupted.load(); }

    void multiThreadProcessImages(OfxRectI procWindow) override;

private:
    OFX::Image* srcImg = nullptr;
    std::atomic<bool> interrupted{false};
};

} // namespace zv
