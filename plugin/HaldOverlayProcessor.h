#pragma once

#include "ofx/support/ImageProcessor.h"
#include "plugin/HaldLayoutSpec.h"

#include <atomic>
#include <cstdint>

namespace zv {

// Draws the identity pattern of a layout into the output over the render window and lets the
// source through around it ((0, 0, 0, 1) where there is none). Counts the lattice cells drawn by
// all bands, so the renderer can tell whether the whole pattern went out. Stops a band when the
// host asks to abort and remembers that it did.
class HaldOverlayProcessor : public OFX::ImageProcessor {
public:
    HaldOverlayProcessor(OFX::ImageEffect& effect, const HaldLayoutSpec& pattern)
        : OFX::ImageProcessor(effect), layout(pattern) {}
    ~HaldOverlayProcessor() override = default;

    void setSrcImg(OFX::Image* image) { srcImg = image; }
    bool wasInterrupted() const { return interrupted.load(); }
    std::uint64_t getCellsWritten() const { return cellsWritten.load(); }

    void multiThreadProcessImages(OfxRectI procWindow) override;

private:
    OFX::Image* srcImg = nullptr;
    HaldLayoutSpec layout;
    std::atomic<bool> interrupted{false};
    std::atomic<std::uint64_t> cellsWritten{0};
};

} // namespace zv
