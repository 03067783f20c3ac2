/*
 * Implements the capture road and the Save LUT button. render always passes the source through to
 * the output; only a non-thumbnail render with a source and a waiting request goes on to capture.
 * It checks that request in turn: a refusal, an invalid ID, an unresolvable layout or a pattern
 * outside the window or source each leave an error message to answer. Under the process-wide
 * commit lock it confirms the request is unchanged, extracts and writes the LUT from the source
 * pixels, then answers the request. saveLut performs the same extraction and write for one image,
 * reporting only through the status line and host messages; cubeTextsFor feeds both.
 */
#include "plugin/LutCapture.h"

#include "common/CubePrecision.h"
#include "common/LutOutputPath.h"
#include "ofx/support/Exceptions.h"
#include "plugin/CaptureAnswers.h"
#include "plugin/CaptureCommit.h"
#include "plugin/CaptureReadiness.h"
#include "plugin/CaptureRequestId.h"
#include "plugin/CapturedLut.h"
#include "plugin/CubeWriter.h"
#include "plugin/LayoutResolution.h"
#include "plugin/ParamNames.h"
#include "plugin/PassthroughProcessor.h"
#include "plugin/PendingRequest.h"
#include "plugin/PixelRow.h"
#include "plugin/RenderedFrame.h"
#include "plugin/TriggerFile.h"
#include "plugin/WriteFailureReason.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>

namespace zv {
namespace {

constexpr const char* kInvalidRequestId =
    "Invalid capture request ID. Restart the capture app and retry.";
constexpr const char* kPatternNotInFrame =
    "The rendered image does not contain the complete HALD pattern.";
constexpr const char* kInterrupted =
    "Capture was interrupted. Keep the clip selected until capture finishes and retry.";
constexpr const char* kNoOutputPath = "No output path specified";
constexpr const char* kIncompletePattern =
    "HALD capture is incomplete or contains invalid values. Keep the clip selected and retry.";
constexpr const char* kWriteFailed = "Failed to write LUT file: ";

} // namespace

// The request is read once here; under the lock its raw content is compared again, so a request
// replaced meanwhile is left to whichever render reads it.
void LutCapture::render(const OFX::RenderArguments& args) {
    const PendingRequest request = readPendingRequest();
    const TriggerSettings& settings = request.settings;
    const bool thumbnail = controls.isThumbnailRender();
    std::unique_ptr<OFX::Image> output(controls.outputClip->fetchImage(args.time));
    // Without an output image nothing can be drawn, so the render fails with the host.
    if (!output) {
        OFX::throwSuiteStatusException(kOfxStatFailed);
    }
    std::unique_ptr<OFX::Image> source(controls.fetchSourceImage(args.time));

    // A request waits for a render that has a source and is not a thumbnail.
    bool capturing = source && !thumbnail && settings.found;
    std::string message;
    std::string warning;
    HaldLayoutSpec layout;
    if (capturing) {
        const OfxRectI& window = args.renderWindow;
        const OfxRectI& bounds = source->getBounds();
        const int quality = controls.lutQuality->getValueAtTime(args.time);
        int unusedLutSize = 0;
        // The first failing check sets message but leaves capturing true, so the error is still
        // answered to the request below; only the readiness check turns capturing off.
        if (!settings.refusal.empty()) {
            message = settings.refusal;
        } else if (settings.requestId.empty() ? settings.requireHaldReady
                                              : !isCaptureRequestId(settings.requestId)) {
            message = kInvalidRequestId;
        } else if (!resolvePresetLayout(settings, quality, controls.haldLevel->getValue(),
                                        controls.lutSize->getValue(), window.x2 - window.x1,
                                        window.y2 - window.y1, layout, unusedLutSize, message,
                                        &warning)) {
            // message holds the layout's error
        } else if (!containsPattern(layout, window.x1, window.y1, window.x2, window.y2) ||
                   !containsPattern(layout, bounds.x1, bounds.y1, bounds.x2, bounds.y2)) {
            message = kPatternNotInFrame;
        } else if (settings.requireHaldReady &&
                   !captureReadiness.contains(settings.requestId, renderedFrame(args, layout))) {
            capturing = false; // not the frame the generator drew; a later render may be
        }
    }

    // Runs on every render, capturing or not, so the picture is produced even when capture fails.
    PassthroughProcessor processor(effect);
    processor.setDstImg(output.get());
    processor.setSrcImg(source.get());
    processor.setRenderWindow(args.renderWindow);
    processor.process();
    // A refused folder stops captures, never the picture: say which folder and why.
    if (!request.folder.ok() && !thumbnail) {
        status.show(params::kStatusError + request.folder.error);
    }
    if (!capturing) {
        return;
    }

    bool success = false;
    std::string cubePath;
    {
        // One commit at a time in the process: only the render that still finds the request it
        // read answers and deletes it.
        std::lock_guard lock(captureCommitMutex);
        // Another render already answered this request, or it was replaced: leave it without
        // reporting.
        if (!captureRequestMatches(request.folder, settings.rawContent)) {
            return;
        }
        // Checked after the passthrough, so an abort during processing becomes the capture's
        // answer.
        if (processor.wasInterrupted() || effect.abort()) {
            message = kInterrupted;
        }
        if (message.empty()) {
            // Read straight from the source, which holds the whole pattern (checked above) and
            // stays the host's until this render returns: no copy of the frame is made.
            success = saveLutFromImage(request.folder, settings, *source, layout, warning, cubePath,
                                       message);
        }
        // Answers the request on success and failure alike; the path is passed only when a file
        // was published.
        finishCapture(request.folder, settings, success, message,
                      success ? cubePath : std::string());
    }
    if (!success) {
        status.show(params::kStatusError + message);
    } else {
        // On success a non-empty message holds warnings, shown with the warning prefix instead of
        // "saved".
        status.show((message.empty() ? params::kStatusSaved : params::kStatusWarning) + cubePath);
    }
}

bool LutCapture::saveLutFromImage(const TempFolder& folder, const TriggerSettings& settings,
                                  const OFX::Image& image, const HaldLayoutSpec& layout,
                                  const std::string& warning, std::string& cubePath,
                                  std::string& message) {
    const CubeTexts texts = cubeTextsFor(settings);
    cubePath = texts.path;
    if (cubePath.empty()) {
        message = kNoOutputPath;
        return false;
    }
    // A frame-fit grid is always written at its native size; a square may be resampled.
    std::string ignored;
    // For a square resolveLutSizeForLayout never sets a message, so ignored stays empty.
    const int size =
        layout.layoutType == HaldLayoutSpec::kFrameFit
            ? layout.cubeSize
            : resolveLutSizeForLayout(settings, controls.lutSize->getValue(), layout, ignored);

    CapturedLut lut;
    // The layout starts at pixel (0, 0) of the source, already checked to lie within its bounds.
    if (!extractCapturedLut(
            static_cast<const float*>(image.getPixelAddress(0, 0)), image.getRowBytes(), layout,
            size, shouldClampOutput01(settings, controls.clampOutput01->getValue()), lut)) {
        message = kIncompletePattern;
        return false;
    }

    // Asked just before the rename: an abort or a request replaced meanwhile leaves the target
    // as it was.
    bool committed = true;
    // committed keeps the last answer, so a refused commit can be told apart from a write error
    // below.
    const auto commitCheck = [&] {
        committed = !effect.abort() && captureRequestMatches(folder, settings.rawContent);
        return committed;
    };
    // An out-of-range precision fails before any file is touched.
    if (!isCubePrecision(texts.precision)) {
        message = kWriteFailed + cubePath + " (decimal precision " +
                  std::to_string(texts.precision) + " is not from " +
                  std::to_string(kMinCubePrecision) + " to " + std::to_string(kMaxCubePrecision) +
                  ")";
        return false;
    }
    std::error_code failure;
    if (!CubeWriter::write(cubePath, texts.title, texts.description, size, lut.table,
                           texts.precision, commitCheck, failure)) {
        std::string reason;
        // A refused commit gets a fixed reason; otherwise the error code is turned into words for
        // the path.
        if (!committed)
            reason = "the capture was interrupted or its request changed";
        else
            reason = writeFailureReason(cubePath, failure);
        message = kWriteFailed + cubePath + (reason.empty() ? "" : " (" + reason + ")");
        return false;
    }

    const std::string warnings = composeCaptureWarnings(warning, lut.spatial);
    if (!warnings.empty()) {
        message = warnings;
        // Requests without an ID also get their warnings written as a file in the request folder.
        if (settings.requestId.empty()) {
            writeWarningFile(folder, message);
        }
    }
    return true;
}

void LutCapture::saveLut(const TriggerSettings& settings, OFX::Image* image, double time) {
    const auto fail = [this](const std::string& reason) {
        status.show(params::kStatusError + reason);
    };

    const CubeTexts texts = cubeTextsFor(settings);
    if (texts.path.empty()) {
        fail("No output path specified");
        return;
    }

    std::unique_ptr<OFX::Image> fetched;
    // With no image given, the source at time is fetched and owned by fetched for the rest of the
    // call.
    if (image == nullptr) {
        if (!controls.sourceClip->isConnected()) {
            fail("No source connected");
            return;
        }
        fetched.reset(controls.sourceClip->fetchImage(time));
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
    // Fitted to the image's own size, before the origin check, so a layout error is reported
    // first.
    if (!resolvePresetLayout(settings, controls.lutQuality->getValue(),
                             controls.haldLevel->getValue(), controls.lutSize->getValue(),
                             bounds.x2 - bounds.x1, bounds.y2 - bounds.y1, layout, size, error,
                             &warning)) {
        fail(error);
        // Layout errors also reach the user as a host warning, not only on the status line.
        effect.sendMessage(OFX::eMessageWarning, "", error);
        return;
    }
    if (bounds.x1 != 0 || bounds.y1 != 0) {
        fail("Image bounds don't start at origin");
        return;
    }

    if (effect.abort()) {
        fail("Capture interrupted");
        return;
    }
    // The pattern is read where the image holds it: no copy of the frame.
    const void* origin = image->getPixelAddress(0, 0);
    // Asking for the layout's last pixel checks that the image really holds the whole pattern.
    if (origin == nullptr ||
        image->getPixelAddress(layout.width - 1, layout.height - 1) == nullptr) {
        fail("Incomplete HALD image");
        return;
    }

    CapturedLut lut;
    if (!extractCapturedLut(static_cast<const float*>(origin), image->getRowBytes(), layout, size,
                            shouldClampOutput01(settings, controls.clampOutput01->getValue()),
                            lut)) {
        fail("Failed to extract LUT");
        return;
    }
    // An abort up to the rename still leaves the target as it was.
    bool aborted = false;
    const auto commitCheck = [&] {
        aborted = effect.abort();
        return !aborted;
    };
    // No error code is taken here, so a failure is reported only as interrupted or failed.
    if (!CubeWriter::write(texts.path, texts.title, texts.description, size, lut.table,
                           texts.precision, commitCheck)) {
        fail(aborted ? "Capture interrupted" : "Failed to write file");
        return;
    }

    const std::string warnings = composeCaptureWarnings(warning, lut.spatial);
    if (warnings.empty()) {
        status.show(params::kStatusSaved + texts.path);
    } else {
        status.show(params::kStatusWarning + texts.path);
        effect.sendMessage(OFX::eMessageWarning, "", warnings);
    }
}

// Request values win when non-empty, or for precision when at least 1; the path is normalised
// either way.
LutCapture::CubeTexts LutCapture::cubeTextsFor(const TriggerSettings& settings) const {
    CubeTexts texts;
    texts.path = normalizeLutOutputPath(
        settings.outputPath.empty() ? controls.outputPath->getValue() : settings.outputPath);
    texts.title = settings.lutTitle.empty() ? controls.lutTitle->getValue() : settings.lutTitle;
    texts.description = settings.lutDescription.empty() ? controls.lutDescription->getValue()
                                                        : settings.lutDescription;
    texts.precision = settings.decimalPrecision >= 1 ? settings.decimalPrecision
                                                     : controls.decimalPrecision->getValue();
    return texts;
}

} // namespace zv
