// The "Save LUT" button of MirethPlugin: writes the LUT of the graded pattern in the source image
// without the application, reporting only through "status" and host warning messages.

#include "plugin/CapturedLut.h"
#include "plugin/CubeWriter.h"
#include "plugin/LayoutResolution.h"
#include "plugin/MirethPlugin.h"
#include "plugin/ParamNames.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

namespace zv {

// Used by the "Save LUT" button. With a null image it fetches the source at time and owns that
// image until return. Every failure ends the call after writing "Error: " and the reason to
// "status".
void MirethPlugin::saveLut(const TriggerSettings& settings, OFX::Image* image, double time) {
    const auto fail = [this](const std::string& reason) {
        status->setValue(params::kStatusError + reason);
    };

    const CubeTexts texts = cubeTextsFor(settings);
    // Checked first, so a missing path stops the call before any image is fetched.
    if (texts.path.empty()) {
        fail("No output path specified");
        return;
    }

    std::unique_ptr<OFX::Image> fetched;
    if (image == nullptr) {
        if (!sourceClip->isConnected()) {
            fail("No source connected");
            return;
        }
        fetched.reset(sourceClip->fetchImage(time));
        if (!fetched) {
            fail("Could not fetch source image");
            return;
        }
        image = fetched.get();
    }

    // Unlike a capture, the layout is fitted to the image itself, which must start at (0, 0).
    const OfxRectI& bounds = image->getBounds();
    HaldLayoutSpec layout;
    int size = 0;
    std::string error;
    std::string warning;
    // Here "lutQuality" is read without a time, unlike a render. The resolved size is the one
    // later extracted and written. A layout error also goes to the host as a warning message.
    if (!resolvePresetLayout(settings, lutQuality->getValue(), haldLevel->getValue(),
                             lutSize->getValue(), bounds.x2 - bounds.x1, bounds.y2 - bounds.y1,
                             layout, size, error, &warning)) {
        fail(error);
        sendMessage(OFX::eMessageWarning, "", error);
        return;
    }
    // Rows are read from x = 0 and y = 0 upward, so the image's bounds must begin at the origin.
    if (bounds.x1 != 0 || bounds.y1 != 0) {
        fail("Image bounds don't start at origin");
        return;
    }

    const auto width = static_cast<std::size_t>(layout.width);
    std::vector<float> buffer(width * static_cast<std::size_t>(layout.height) * 4,
                              std::numeric_limits<float>::quiet_NaN());
    for (int y = 0; y < layout.height; ++y) {
        // Abort is checked once per row, so a long copy can stop between rows.
        if (abort()) {
            fail("Capture interrupted");
            return;
        }
        const void* first = image->getPixelAddress(0, y);
        // Only the first and last pixel of each row are checked before the whole row is copied.
        // Width 512 copies 512 × 4 × 4 = 8192 bytes per row.
        if (first == nullptr || image->getPixelAddress(layout.width - 1, y) == nullptr) {
            fail("Incomplete HALD image");
            return;
        }
        std::memcpy(buffer.data() + width * static_cast<std::size_t>(y) * 4, first,
                    width * 4 * sizeof(float));
    }

    CapturedLut lut;
    if (!extractCapturedLut(buffer, layout, size,
                            shouldClampOutput01(settings, clampOutput01->getValue()), lut)) {
        fail("Failed to extract LUT");
        return;
    }
    // No commit check is passed, unlike a capture, which checks abort and the request before the
    // rename.
    if (!CubeWriter::write(texts.path, texts.title, texts.description, size, lut.table,
                           texts.precision, {})) {
        fail("Failed to write file");
        return;
    }

    const std::string warnings = composeCaptureWarnings(warning, lut.spatial);
    if (warnings.empty()) {
        status->setValue(params::kStatusSaved + texts.path);
    } else {
        status->setValue(params::kStatusWarning + texts.path);
        sendMessage(OFX::eMessageWarning, "", warnings);
    }
}

} // namespace zv
