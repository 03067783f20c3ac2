#include "plugin/MirethPlugin.h"

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostExtensions.h"
#include "common/LutOutputPath.h"
#include "plugin/MirethFactory.h"
#include "plugin/ParamNames.h"
#include "plugin/TriggerFile.h"

namespace zv {

MirethPlugin::MirethPlugin(OfxImageEffectHandle handle, MirethFactory& owner)
    : OFX::ImageEffect(handle), outputClip(fetchClip(kOfxImageEffectOutputClipName)),
      sourceClip(fetchClip(kOfxImageEffectSimpleSourceClipName)),
      mode(fetchChoiceParam(params::kMode.name)),
      lutQuality(fetchChoiceParam(params::kLutQuality.name)),
      haldLevel(fetchChoiceParam(params::kHaldLevel.name)),
      lutSize(fetchChoiceParam(params::kLutSize.name)),
      lutTitle(fetchStringParam(params::kLutTitle.name)),
      lutDescription(fetchStringParam(params::kLutDescription.name)),
      outputPath(fetchStringParam(params::kOutputPath.name)),
      saveLutButton(fetchPushButtonParam(params::kSaveLut.name)),
      status(fetchStringParam(params::kStatus.name)),
      decimalPrecision(fetchIntParam(params::kDecimalPrecision.name)),
      clampOutput01(fetchBooleanParam(params::kClampOutput01.name)), factory(owner) {
    updateUIForMode(mode->getValue());

    // Projects saved before "Advanced..." existed hold explicit level or size choices behind the
    // default preset: switch to "Advanced..." so those choices stay visible and in force.
    if (lutQuality->getValue() == params::kLutQualityDefault &&
        (haldLevel->getValue() != params::kHaldLevelDefault ||
         lutSize->getValue() != params::kLutSizeDefault)) {
        lutQuality->setValue(params::kLutQualityAdvanced);
        haldLevel->setIsSecret(false);
        lutSize->setIsSecret(false);
    }
}

MirethPlugin::~MirethPlugin() = default;

void MirethPlugin::updateAdvancedVisibility(int lutQualityValue) {
    const bool hidden = lutQualityValue != params::kLutQualityAdvanced;
    haldLevel->setIsSecret(hidden);
    lutSize->setIsSecret(hidden);
}

void MirethPlugin::updateUIForMode(int modeValue) {
    const bool lutGenerator = modeValue == params::kModeLutGenerator;
    lutQuality->setEnabled(true);
    lutSize->setEnabled(lutGenerator);
    for (OFX::Param* param :
         std::initializer_list<OFX::Param*>{lutTitle, lutDescription, outputPath, saveLutButton,
                                            decimalPrecision, clampOutput01}) {
        param->setEnabled(lutGenerator);
    }
    updateAdvancedVisibility(lutQuality->getValue());
}

void MirethPlugin::changedParam(const OFX::InstanceChangedArgs& args,
                                const std::string& paramName) {
    // Only the user's own edits: the plug-in's changes (such as the switch to "Advanced...")
    // and time changes come back here too and must not act again.
    if (args.reason != OFX::eChangeUserEdit) {
        return;
    }
    if (paramName == params::kSaveLut.name) {
        saveLut(TriggerSettings{}, nullptr, args.time);
    } else if (paramName == params::kMode.name) {
        updateUIForMode(mode->getValue());
    } else if (paramName == params::kLutQuality.name) {
        updateAdvancedVisibility(lutQuality->getValue());
    }
}

bool MirethPlugin::isIdentity(const OFX::IsIdentityArguments&, OFX::Clip*&, double&) {
    return false;
}

bool MirethPlugin::getRegionOfDefinition(const OFX::RegionOfDefinitionArguments&, OfxRectD&) {
    return false;
}

void MirethPlugin::render(const OFX::RenderArguments& args) {
    if (outputClip->getPixelDepth() != OFX::eBitDepthFloat ||
        outputClip->getPixelComponents() != OFX::ePixelComponentRGBA) {
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
    }
    if (mode->getValueAtTime(args.time) == params::kModeHaldGenerator) {
        generateHald(args);
    } else {
        captureLut(args);
    }
}

TriggerSettings MirethPlugin::readRequest() const {
    TriggerSettings settings;
    std::string error;
    // A malformed request fails every render that reads it until it changes; the application
    // then gives up waiting and removes it.
    if (!parseTriggerFile(settings, error)) {
        throw OFX::Exception::Suite(kOfxStatFailed, error);
    }
    return settings;
}

bool MirethPlugin::isThumbnailRender() const {
    return sourceClip->getPropertySet().propGetInt(kOfxImageClipPropThumbnail, 0, false) != 0;
}

CaptureFrame MirethPlugin::captureFrameFor(const OFX::RenderArguments& args,
                                           const HaldLayoutSpec& layout) {
    CaptureFrame frame;
    frame.time = args.time;
    frame.renderScaleX = args.renderScale.x;
    frame.renderScaleY = args.renderScale.y;
    frame.field = static_cast<std::int32_t>(args.fieldToRender);
    frame.view = args.renderView;
    frame.renderWidth = args.renderWindow.x2 - args.renderWindow.x1;
    frame.renderHeight = args.renderWindow.y2 - args.renderWindow.y1;
    frame.layout = layout;
    return frame;
}

OFX::Image* MirethPlugin::fetchSourceImage(double time) const {
    return sourceClip->isConnected() ? sourceClip->fetchImage(time) : nullptr;
}

MirethPlugin::CubeTexts MirethPlugin::cubeTextsFor(const TriggerSettings& settings) const {
    CubeTexts texts;
    texts.path = normalizeLutOutputPath(settings.outputPath.empty() ? outputPath->getValue()
                                                                    : settings.outputPath);
    texts.title = settings.lutTitle.empty() ? lutTitle->getValue() : settings.lutTitle;
    texts.description =
        settings.lutDescription.empty() ? lutDescription->getValue() : settings.lutDescription;
    texts.precision =
        settings.decimalPrecision >= 1 ? settings.decimalPrecision : decimalPrecision->getValue();
    return texts;
}

} // namespace zv
