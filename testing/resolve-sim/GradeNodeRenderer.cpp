/*
 * Applies the built-in node effects. LUT and CDL nodes run through OpenColorIO CPU processors on a
 * raw config, and blur nodes use the separable Gaussian below. LUT processors are cached by file
 * path for the renderer's lifetime, while a CDL processor is built anew on every call. OpenColorIO
 * exceptions are caught and returned as text.
 */
#include "testing/resolve-sim/GradeNodeRenderer.h"

#include <OpenColorIO/OpenColorIO.h>
#include <algorithm>
#include <cmath>
#include <map>

namespace OCIO = OCIO_NAMESPACE;

namespace zv::sim {

// Kept behind a pointer so the header needs no OpenColorIO include.
struct GradeNodeRenderer::Processors {
    OCIO::ConstConfigRcPtr config = OCIO::Config::CreateRaw();
    std::map<QString, OCIO::ConstCPUProcessorRcPtr> luts;
};

GradeNodeRenderer::GradeNodeRenderer() : processors_(std::make_unique<Processors>()) {}
GradeNodeRenderer::~GradeNodeRenderer() = default;

namespace {

void applyProcessor(const OCIO::ConstCPUProcessorRcPtr& cpu, Image& image) {
    // A packed four-channel view over the image's own buffer, so the processor changes the pixels
    // in place.
    OCIO::PackedImageDesc desc(image.rgba.data(), image.width, image.height, 4);
    cpu->apply(desc);
}

} // namespace

QString GradeNodeRenderer::apply(const NodeEffect& effect, Image& image) {
    try {
        switch (effect.kind) {
        case NodeEffect::Kind::Lut: {
            // Keyed by the path text, so a LUT file changed on disk after its first use keeps the
            // table that was read first.
            auto it = processors_->luts.find(effect.lutPath);
            if (it == processors_->luts.end()) {
                OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
                file->setSrc(effect.lutPath.toStdString().c_str());
                file->setInterpolation(OCIO::INTERP_TETRAHEDRAL);
                OCIO::ConstCPUProcessorRcPtr cpu =
                    processors_->config->getProcessor(file)->getDefaultCPUProcessor();
                // Cached only after the processor is built. A file that fails to load throws
                // before this point, leaves nothing cached and is read again on the next call.
                it = processors_->luts.emplace(effect.lutPath, cpu).first;
            }
            applyProcessor(it->second, image);
            break;
        }
        case NodeEffect::Kind::Cdl: {
            OCIO::CDLTransformRcPtr cdl = OCIO::CDLTransform::Create();
            cdl->setSlope(effect.cdl.slope.data());
            cdl->setOffset(effect.cdl.offset.data());
            cdl->setPower(effect.cdl.power.data());
            cdl->setSat(effect.cdl.saturation);
            applyProcessor(processors_->config->getProcessor(cdl)->getDefaultCPUProcessor(), image);
            break;
        }
        case NodeEffect::Kind::Blur:
            // The node's blur radius is used as the Gaussian sigma.
            gaussianBlur(image, effect.blurRadius);
            break;
        case NodeEffect::Kind::None:
        case NodeEffect::Kind::Plugin:
            break;
        }
    } catch (const OCIO::Exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void gaussianBlur(Image& image, double sigma) {
    if (sigma <= 0.0 || image.empty())
        return;
    // Taps reach 3 sigma each way: sigma 1 gives reach 3 and seven weights.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> weights(static_cast<std::size_t>(2 * reach + 1));
    float total = 0.0f;
    for (int i = -reach; i <= reach; ++i) {
        const auto w = static_cast<float>(std::exp(-0.5 * i * i / (sigma * sigma)));
        weights[static_cast<std::size_t>(i + reach)] = w;
        total += w;
    }
    // Normalised to sum to 1, so a flat image keeps its values.
    for (float& w : weights)
        w /= total;

    // One pass along x, one along y, each reading from a copy of the previous result.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass reads a copy, so pixels written earlier in the pass do not feed later sums.
        const Image input = image;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int i = -reach; i <= reach; ++i) {
                    // Clamping repeats the edge pixel for taps that fall outside the frame.
                    const int sx = pass == 0 ? std::clamp(x + i, 0, image.width - 1) : x;
                    const int sy = pass == 1 ? std::clamp(y + i, 0, image.height - 1) : y;
                    const float w = weights[static_cast<std::size_t>(i + reach)];
                    const float* p = input.pixel(sx, sy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * p[c];
                }
                std::copy(sum, sum + 4, image.pixel(x, y));
            }
        }
    }
}

} // namespace zv::sim
