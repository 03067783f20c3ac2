// The "LUT Generator" render of MirethPlugin and its capture: the source always passes through;
// when a request waits and the frame qualifies, the pattern region is copied aside and, under
// the process-wide commit lock, turned into a .cube file, answered and deleted.

#include "ofx/support/Exceptions.h"
#include "plugin/CaptureAnswers.h"
#include "plugin/CaptureCommit.h"
#include "plugin/CaptureReadiness.h"
#include "plugin/CaptureRequestId.h"
#include "plugin/CapturedLut.h"
#include "plugin/CubeWriter.h"
#include "plugin/LayoutResolution.h"
#include "plugin/MirethPlugin.h"
#include "plugin/ParamNames.h"
#include "plugin/PassthroughProcessor.h"
#include "plugin/PixelRow.h"
#include "plugin/TriggerFile.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>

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

std::string requestFilePath() {
    std::string path;
    std::string error;
    if (!getTriggerFilePath(path, error)) {
        throw OFX::Exception::Suite(kOfxStatFailed, error);
    }
    return path;
}

} // namespace

void MirethPlugin::captureLut(const OFX::RenderArguments& args) {
    const TriggerSettings settings = readRequest();
    const bool thumbnail = isThumbnailRender();
    std::unique_ptr<OFX::Image> output(outputClip->fetchImage(args.time));
    if (!output) {
        OFX::throwSuiteStatusException(kOfxStatFailed);
    }
    std::unique_ptr<OFX::Image> source(fetchSourceImage(args.time));

    // A request waits for a render that has a source and is not a thumbnail.
    bool capturing = source && !thumbnail && settings.found;
    std::string message;
    std::string warning;
    HaldLayoutSpec layout;
    std::unique_ptr<float[]> buffer;
    std::size_t bufferFloats = 0;
    if (capturing) {
        const OfxRectI& window = args.renderWindow;
        const OfxRectI& bounds = source->getBounds();
        const int quality = lutQuality->getValueAtTime(args.time);
        int unusedLutSize = 0;
        if (settings.requestId.empty() ? settings.requireHaldReady
                                       : !isCaptureRequestId(settings.requestId)) {
            message = kInvalidRequestId;
        } else if (!resolvePresetLayout(settings, quality, haldLevel->getValue(),
                                        lutSize->getValue(), window.x2 - window.x1,
                                        window.y2 - window.y1, layout, unusedLutSize, message,
                                        &warning)) {
            // message holds the layout's error
        } else if (!containsPattern(layout, window.x1, window.y1, window.x2, window.y2) ||
                   !containsPattern(layout, bounds.x1, bounds.y1, bounds.x2, bounds.y2)) {
            message = kPatternNotInFrame;
        } else if (settings.requireHaldReady &&
                   !captureReadiness.contains(settings.requestId, captureFrameFor(args, layout))) {
            capturing = false; // not the frame the generator drew; a later render may be
        } else {
            // Left unwritten here: the pass-through's threads fill it as they copy the frame, and
            // mark NaN whatever they do not deliver; extraction rejects NaN. Rows the render
            // window misses are marked now.
            const auto width = static_cast<std::size_t>(layout.width);
            bufferFloats = width * static_cast<std::size_t>(layout.height) * 4;
            buffer.reset(new float[bufferFloats]);
            for (int y = 0; y < layout.height; ++y) {
                if (y < window.y1 || y >= window.y2)
                    fillNotReceived(buffer.get() + width * static_cast<std::size_t>(y) * 4,
                                    layout.width);
            }
        }
    }

    PassthroughProcessor processor(*this);
    processor.setDstImg(output.get());
    processor.setSrcImg(source.get());
    processor.setRenderWindow(args.renderWindow);
    if (capturing && message.empty()) {
        processor.setCaptureBuffer(buffer.get(), layout.width, layout.height);
    }
    processor.process();
    if (!capturing) {
        return;
    }

    bool success = false;
    std::string cubePath;
    {
        // One commit at a time in the process: only the render that still finds the request it
        // read answers and deletes it.
        std::lock_guard lock(captureCommitMutex);
        if (!captureRequestMatches(requestFilePath(), settings.rawContent)) {
            return;
        }
        if (processor.wasInterrupted() || abort()) {
            message = kInterrupted;
        }
        if (message.empty()) {
            success = saveLutFromBuffer(settings, {buffer.get(), bufferFloats}, layout, warning,
                                        cubePath, message);
        }
        std::string error;
        if (!finishCapture(settings, success, message, success ? cubePath : std::string(), error)) {
            throw OFX::Exception::Suite(kOfxStatFailed, error);
        }
    }
    if (!success) {
        status->setValue(params::kStatusError + message);
    } else {
        status->setValue((message.empty() ? params::kStatusSaved : params::kStatusWarning) +
                         cubePath);
    }
}

bool MirethPlugin::saveLutFromBuffer(const TriggerSettings& settings, std::span<const float> buffer,
                                     const HaldLayoutSpec& layout, const std::string& warning,
                                     std::string& cubePath, std::string& message) {
    const CubeTexts texts = cubeTextsFor(settings);
    cubePath = texts.path;
    if (cubePath.empty()) {
        message = kNoOutputPath;
        return false;
    }
    // A frame-fit grid is always written at its native size; a square may be resampled.
    std::string ignored;
    const int size = layout.layoutType == HaldLayoutSpec::kFrameFit
                         ? layout.cubeSize
                         : resolveLutSizeForLayout(settings, lutSize->getValue(), layout, ignored);

    CapturedLut lut;
    if (!extractCapturedLut(buffer, layout, size,
                            shouldClampOutput01(settings, clampOutput01->getValue()), lut)) {
        message = kIncompletePattern;
        return false;
    }

    // Asked just before the rename: an abort or a request replaced meanwhile leaves the target
    // as it was.
    const auto commitCheck = [&] {
        std::string requestPath;
        std::string error;
        return !abort() && getTriggerFilePath(requestPath, error) &&
               captureRequestMatches(requestPath, settings.rawContent);
    };
    if (!CubeWriter::write(cubePath, texts.title, texts.description, size, lut.table,
                           texts.precision, commitCheck)) {
        message = kWriteFailed + cubePath;
        return false;
    }

    const std::string warnings = composeCaptureWarnings(warning, lut.spatial);
    if (!warnings.empty()) {
        message = warnings;
        if (settings.requestId.empty()) {
            writeWarningFile(message);
        }
    }
    return true;
}

} // namespace zv
