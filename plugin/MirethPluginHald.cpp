// The "HALD Generator" render of MirethPlugin.

#include "ofx/support/Exceptions.h"
#include "plugin/CaptureReadiness.h"
#include "plugin/CaptureRequestId.h"
#include "plugin/HaldOverlayProcessor.h"
#include "plugin/LayoutResolution.h"
#include "plugin/MirethPlugin.h"
#include "plugin/ParamNames.h"
#include "plugin/PassthroughProcessor.h"
#include "plugin/TriggerFile.h"

#include <cstdint>
#include <memory>

namespace zv {

// Reads the request afresh, fits the layout to the render window and draws it with
// HaldOverlayProcessor. A frame that fully draws the pattern for a still-waiting request with an
// id is recorded in the readiness registry. A layout that cannot be resolved falls back to a plain
// pass-through.
void MirethPlugin::generateHald(const OFX::RenderArguments& args) {
    const TriggerSettings settings = readRequest();
    const bool thumbnail = isThumbnailRender();
    std::unique_ptr<OFX::Image> output(outputClip->fetchImage(args.time));
    if (!output) {
        // Without an output image nothing can be drawn, so the render fails with a bad-handle
        // status.
        OFX::throwSuiteStatusException(kOfxStatErrBadHandle);
    }
    std::unique_ptr<OFX::Image> source(fetchSourceImage(args.time));

    // The LUT Generator resolves with the same inputs for this frame, so it reads back exactly
    // what is drawn here.
    const OfxRectI& window = args.renderWindow;
    HaldLayoutSpec layout;
    int unusedLutSize = 0;
    std::string error;
    std::string warning;
    if (!resolvePresetLayout(settings, lutQuality->getValueAtTime(args.time), haldLevel->getValue(),
                             lutSize->getValue(), window.x2 - window.x1, window.y2 - window.y1,
                             layout, unusedLutSize, error, &warning)) {
        // Thumbnail renders never write "status", so a thumbnail cannot overwrite what the main
        // render reported.
        if (!thumbnail) {
            status->setValue(params::kStatusError + error);
        }
        PassthroughProcessor processor(*this);
        processor.setDstImg(output.get());
        processor.setSrcImg(source.get());
        processor.setRenderWindow(window);
        processor.process();
        return;
    }

    // A layout warning is still a success: the pattern is drawn, and "status" shows the warning in
    // place of "Ready".
    if (!thumbnail) {
        status->setValue(warning.empty() ? std::string(params::kStatusReady)
                                         : params::kStatusWarning + warning);
    }
    HaldOverlayProcessor processor(*this, layout);
    processor.setDstImg(output.get());
    processor.setSrcImg(source.get());
    processor.setRenderWindow(window);
    processor.process();
    // Thumbnails draw the pattern but never mark a frame as ready.
    if (thumbnail) {
        return;
    }

    // Only a frame that carried the whole pattern, for the request still waiting, counts as
    // ready for a capture that demands one.
    const auto n = static_cast<std::uint64_t>(layout.cubeSize);
    // Every cell must have been drawn: a cubeSize of 33 needs 33 × 33 × 33 = 35937 cells. An
    // interrupted band or a host abort leaves the frame unrecorded.
    if (processor.wasInterrupted() || processor.getCellsWritten() != n * n * n || abort()) {
        return;
    }
    const OfxRectI& bounds = output->getBounds();
    // The pattern must lie wholly inside both the render window and the output bounds. The id must
    // also pass isCaptureRequestId, so a request without a valid id never records readiness.
    if (!containsPattern(layout, window.x1, window.y1, window.x2, window.y2) ||
        !containsPattern(layout, bounds.x1, bounds.y1, bounds.x2, bounds.y2) ||
        !isCaptureRequestId(settings.requestId)) {
        return;
    }
    std::string requestPath;
    // If the request file's path cannot be found, the render fails rather than silently skipping
    // the record.
    if (!getTriggerFilePath(requestPath, error)) {
        throw OFX::Exception::Suite(kOfxStatFailed, error);
    }
    // The record is made only if the request file still holds the content read at the start. A
    // request replaced during the render is never marked ready with this frame.
    if (captureRequestMatches(requestPath, settings.rawContent)) {
        captureReadiness.record(settings.requestId, captureFrameFor(args, layout));
    }
}

} // namespace zv
