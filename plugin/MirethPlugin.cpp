#include "plugin/MirethPlugin.h"

#include "ofx/support/Exceptions.h"
#include "plugin/MirethFactory.h"
#include "plugin/ParamNames.h"
#include "plugin/PassthroughProcessor.h"

#include <memory>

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
      saveLut(fetchPushButtonParam(params::kSaveLut.name)),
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
    for (OFX::Param* param : std::initializer_list<OFX::Param*>{
             lutTitle, lutDescription, outputPath, saveLut, decimalPrecision, clampOutput01}) {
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
    if (paramName == params::kMode.name) {
        updateUIForMode(mode->getValue());
    } else if (paramName == params::kLutQuality.name) {
        updateAdvancedVisibility(lutQuality->getValue());
    }
    // "saveLut" writes the LUT once the capture code is in place.
}

bool MirethPlugin::isIdentity(const OFX::IsIdentityArguments&, OFX::Clip*&, double&) {
    return false;
}

bool MirethPlugin::getRegionOfDefinition(const OFX::RegionOfDefinitionArguments&, OfxRectD&) {
    return false;
}

// For now every render passes the source through, in both modes.
void MirethPlugin::render(const OFX::RenderArguments& args) {
    if (outputClip->getPixelDepth() != OFX::eBitDepthFloat ||
        outputClip->getPixelComponents() != OFX::ePixelComponentRGBA) {
        OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
    }
    std::unique_ptr<OFX::Image> output(outputClip->fetchImage(args.time));
    if (!output) {
        OFX::throwSuiteStatusException(kOfxStatFailed);
    }
    std::unique_ptr<OFX::Image> source(sourceClip->isConnected() ? sourceClip->fetchImage(args.time)
                                                                 : nullptr);

    PassthroughProcessor processor(*this);
    processor.setDstImg(output.get());
    processor.setSrcImg(source.get());
    processor.setRenderWindow(args.renderWindow);
    processor.process();
}

} // namespace zv
