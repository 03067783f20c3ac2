#include "plugin/MirethPlugin.h"

#include "ofx/support/Exceptions.h"
#include "plugin/CaptureReadiness.h"
#include "plugin/CaptureRequestId.h"
#include "plugin/HaldOverlayProcessor.h"
#include "plugin/LayoutResolution.h"
#include "plugin/MirethFactory.h"
#include "plugin/ParamNames.h"
#include "plugin/PassthroughProcessor.h"
#include "plugin/PendingRequest.h"
#include "plugin/RenderedFrame.h"
#include "plugin/TriggerFile.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace zv {

MirethPlugin::MirethPlugin(OfxImageEffectHandle handle, MirethFactory& owner)
    : OFX::ImageEffect(handle), controls(*this), status(*controls.status),
      capture(*this, controls, status), factory(owner) {
    updateUIForMode(controls.mode->getValue());

    // Projects saved before "Advanced..." existed hold explicit level or size choices behind the
    // default preset: switch to "Advanced..." so those choices stay visible and in force.
    if (controls.lutQuality->getValue() == params::kLutQualityDefault &&
        (controls.haldLevel->getValue() != params::kHaldLevelDefault ||
         controls.lutSize->getValue() != params::kLutSizeDefault)) {
        // Best-effort: some hosts refuse parameter writes while an instance is created, and the
        // node must still be made; it then opens with the preset it was saved with.
        try {
            controls.lutQuality->setValue(params::kLutQualityAdvanced);
            controls.haldLevel->setIsSecret(false);
            controls.lutSize->setIsSecret(false);
        } catch (const std::exception&) {
        }
    }
}

MirethPlugin::~MirethPlugin() = default;

void MirethPlugin::updateAdvancedVisibility(int lutQualityValue) {
    const bool hidden = lutQualityValue != params::kLutQualityAdvanced;
    controls.haldLevel->setIsSecret(hidden);
    controls.lutSize->setIsSecret(hidden);
}

void MirethPlugin::updateUIForMode(int modeValue) {
    const bool lutGenerator = modeValue == params::kModeLutGenerator;
    controls.lutQuality->setEnabled(true);
    controls.lutSize->setEnabled(lutGenerator);
    for (OFX::Param* param : std::initializer_list<OFX::Param*>{
             controls.lutTitle, controls.lutDescription, controls.outputPath, controls.saveLut,
             controls.decimalPrecision, controls.clampOutput01}) {
        param->setEnabled(lutGenerator);
    }
    updateAdvancedVisibility(controls.lutQuality->getValue());
}

void MirethPlugin::changedParam(const OFX::InstanceChangedArgs& args,
                                const std::string& paramName) {
    // Only the user's own edits: the plug-in's changes (such as the switch to "Advanced...")
    // and time changes come back here too and must not act again.
    if (args.reason != OFX::eChangeUserEdit) {
        return;
    }
    if (paramName == params::kSaveLut.name) {
        capture.saveLut(TriggerSettings{}, nullptr, args.time);
    } else if (paramName == params::kMode.name) {
        updateUIForMode(controls.mode->getValue());
    } else if (paramName == params::kLutQuality.name) {
        updateAdvancedVisibility(controls.lutQuality->getValue());
    }
}

bool MirethPlugin::isIdentity(const OFX::IsIdentityArguments&, OFX::Clip*&, double&) {
    return false;
}

bool MirethPlugin::getRegionOfDefinition(const OFX::RegionOfDefinitionArguments&, OfxRectD&) {
    return false;
}

void MirethPlugin::render(const OFX::RenderArguments& args) {
    if (controls.outputClip->getPixelDepth() != OFX::eBitDepthFloat ||
        controls.outputClip->getPixelComponents() != OFX::ePixelComponentRGBA) {
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
    }
    if (controls.mode->getValueAtTime(args.time) == params::kModeHaldGenerator) {
        generateHald(args);
    } else {
        capture.render(args);
    }
}

void MirethPlugin::generateHald(const OFX::RenderArguments& args) {
    const PendingRequest request = readPendingRequest();
    const TriggerSettings& settings = request.settings;
    const bool thumbnail = controls.isThumbnailRender();
    std::unique_ptr<OFX::Image> output(controls.outputClip->fetchImage(args.time));
    if (!output) {
        OFX::throwSuiteStatusException(kOfxStatErrBadHandle);
    }
    std::unique_ptr<OFX::Image> source(controls.fetchSourceImage(args.time));

    // The LUT Generator resolves with the same inputs for this frame, so it reads back exactly
    // what is drawn here.
    const OfxRectI& window = args.renderWindow;
    HaldLayoutSpec layout;
    int unusedLutSize = 0;
    std::string error;
    std::string warning;
    if (!resolvePresetLayout(settings, controls.lutQuality->getValueAtTime(args.time),
                             controls.haldLevel->getValue(), controls.lutSize->getValue(),
                             window.x2 - window.x1, window.y2 - window.y1, layout, unusedLutSize,
                             error, &warning)) {
        if (!thumbnail) {
            status.show(params::kStatusError + error);
        }
        PassthroughProcessor processor(*this);
        processor.setDstImg(output.get());
        processor.setSrcImg(source.get());
        processor.setRenderWindow(window);
        processor.process();
        return;
    }

    if (!thumbnail) {
        // A refused folder stops captures, never the picture: say which folder and why.
        status.show(!request.folder.ok() ? params::kStatusError + request.folder.error
                    : warning.empty()    ? std::string(params::kStatusReady)
                                         : params::kStatusWarning + warning);
    }
    HaldOverlayProcessor processor(*this, layout);
    processor.setDstImg(output.get());
    processor.setSrcImg(source.get());
    processor.setRenderWindow(window);
    processor.process();
    if (thumbnail) {
        return;
    }

    // Only a frame that carried the whole pattern, for the request still waiting, counts as
    // ready for a capture that demands one.
    const auto n = static_cast<std::uint64_t>(layout.cubeSize);
    if (processor.wasInterrupted() || processor.getCellsWritten() != n * n * n || abort()) {
        return;
    }
    const OfxRectI& bounds = output->getBounds();
    if (!containsPattern(layout, window.x1, window.y1, window.x2, window.y2) ||
        !containsPattern(layout, bounds.x1, bounds.y1, bounds.x2, bounds.y2) ||
        !isCaptureRequestId(settings.requestId)) {
        return;
    }
    if (captureRequestMatches(request.folder, settings.rawContent)) {
        captureReadiness.record(settings.requestId, renderedFrame(args, layout));
    }
}

} // namespace zv
