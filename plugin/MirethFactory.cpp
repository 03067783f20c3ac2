/*
 * Declares the effect to an OFX host and makes its instances. describe sets the properties that
 * hold for the whole plug-in: float RGBA only, no tiles, full render thread safety and no spatial
 * awareness. describeInContext lays out one page holding both clips and the grouped parameters,
 * and createInstance builds a MirethPlugin for each node. Parameter names come from params, so
 * MirethControls later fetches exactly what is defined here. The helpers in the anonymous
 * namespace give each parameter its label, hint and a default that does not animate.
 */
#include "plugin/MirethFactory.h"

#include "plugin/MirethPlugin.h"
#include "plugin/ParamNames.h"

namespace zv {

namespace {

using params::ParamText;

// The same text is used for the short, medium and long label, so the label does not change with
// the width the host picks.
template <class Descriptor> void setTexts(Descriptor& param, const ParamText& text) {
    param.setLabels(text.label, text.label, text.label);
    param.setHint(text.hint);
}

// Options are appended in array order, so an option's position in options is the index the choice
// reads back. defaultIndex names one of those positions; for example, 1 selects the second option.
template <std::size_t N>
OFX::ChoiceParamDescriptor* defineChoice(OFX::ImageEffectDescriptor& desc, const ParamText& text,
                                         const std::array<const char*, N>& options,
                                         int defaultIndex) {
    OFX::ChoiceParamDescriptor* param = desc.defineChoiceParam(text.name);
    setTexts(*param, text);
    for (const char* option : options) {
        param->appendOption(option);
    }
    param->setDefault(defaultIndex);
    param->setAnimates(false);
    return param;
}

// Like choices, strings do not animate, so a title or path keeps one value across the timeline.
OFX::StringParamDescriptor* defineString(OFX::ImageEffectDescriptor& desc, const ParamText& text,
                                         const char* defaultValue, OFX::StringTypeEnum type) {
    OFX::StringParamDescriptor* param = desc.defineStringParam(text.name);
    setTexts(*param, text);
    param->setDefault(defaultValue);
    param->setStringType(type);
    param->setAnimates(false);
    return param;
}

// Both clips accept only RGBA as whole images, not tiles. The source also refuses temporal access,
// so a render only asks for the frame at its own time.
void defineClips(OFX::ImageEffectDescriptor& desc) {
    OFX::ClipDescriptor* source = desc.defineClip(kOfxImageEffectSimpleSourceClipName);
    source->addSupportedComponent(OFX::ePixelComponentRGBA);
    source->setSupportsTiles(false);
    source->setTemporalClipAccess(false);
    source->setIsMask(false);

    OFX::ClipDescriptor* output = desc.defineClip(kOfxImageEffectOutputClipName);
    output->addSupportedComponent(OFX::ePixelComponentRGBA);
    output->setSupportsTiles(false);
}

} // namespace

void MirethFactory::describe(OFX::ImageEffectDescriptor& desc) {
    // legacy stays false unless a derived class sets it, and in describe only the label depends on
    // it.
    const char* label = legacy ? params::kLegacyPluginLabel : params::kPluginLabel;
    desc.setLabels(label, label, label);
    desc.setPluginGrouping(params::kPluginGrouping);
    desc.setPluginDescription(params::kPluginDescription);

    desc.addSupportedContext(OFX::eContextFilter);
    desc.addSupportedContext(OFX::eContextGeneral);
    // Float is the only declared bit depth. MirethPlugin::render throws an unsupported status if
    // the output clip is anything else or is not RGBA.
    desc.addSupportedBitDepth(OFX::eBitDepthFloat);

    desc.setSingleInstance(false);
    desc.setHostFrameThreading(false);
    desc.setSupportsMultiResolution(false);
    desc.setSupportsTiles(false);
    desc.setTemporalClipAccess(false);
    desc.setRenderTwiceAlways(false);
    desc.setSupportsMultipleClipPARs(false);
    desc.setSupportsMultipleClipDepths(false);
    // Fully safe declares that renders of one instance may run at the same time.
    desc.setRenderThreadSafety(OFX::eRenderFullySafe);
    // The effect works pixel by pixel: hosts may apply it like a lookup table. All pixel work
    // runs on the CPU, so no GPU render support is declared.
    desc.setNoSpatialAwareness(true);
}

// The same clips and parameters in every context.
void MirethFactory::describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum) {
    // The clips are defined identically whatever the context argument is, because it is ignored.
    defineClips(desc);

    OFX::PageParamDescriptor* page = desc.definePageParam(params::kPageControls);

    OFX::GroupParamDescriptor* modeGroup = desc.defineGroupParam(params::kModeGroup.name);
    setTexts(*modeGroup, params::kModeGroup);
    page->addChild(*modeGroup);

    OFX::ChoiceParamDescriptor* mode =
        defineChoice(desc, params::kMode, params::kModeOptions, params::kModeHaldGenerator);
    mode->setParent(*modeGroup);
    page->addChild(*mode);

    OFX::GroupParamDescriptor* lutGroup = desc.defineGroupParam(params::kLutGroup.name);
    setTexts(*lutGroup, params::kLutGroup);
    page->addChild(*lutGroup);

    OFX::ChoiceParamDescriptor* lutQuality = defineChoice(
        desc, params::kLutQuality, params::kLutQualityOptions, params::kLutQualityDefault);
    lutQuality->setParent(*lutGroup);
    page->addChild(*lutQuality);

    OFX::ChoiceParamDescriptor* haldLevel = defineChoice(
        desc, params::kHaldLevel, params::kHaldLevelOptions, params::kHaldLevelDefault);
    // The level and size choices start hidden. MirethPlugin::updateAdvancedVisibility reveals them
    // only while the quality choice is set to Advanced....
    haldLevel->setIsSecret(true);
    haldLevel->setParent(*lutGroup);
    page->addChild(*haldLevel);

    OFX::ChoiceParamDescriptor* lutSize =
        defineChoice(desc, params::kLutSize, params::kLutSizeOptions, params::kLutSizeDefault);
    lutSize->setIsSecret(true);
    lutSize->setParent(*lutGroup);
    page->addChild(*lutSize);

    OFX::IntParamDescriptor* precision = desc.defineIntParam(params::kDecimalPrecision.name);
    setTexts(*precision, params::kDecimalPrecision);
    precision->setDefault(params::kDecimalPrecisionDefault);
    // setRange bounds the values the parameter may hold, while setDisplayRange only sets the span
    // a slider shows.
    precision->setRange(params::kDecimalPrecisionMin, params::kDecimalPrecisionMax);
    precision->setDisplayRange(params::kDecimalPrecisionDisplayMin,
                               params::kDecimalPrecisionDisplayMax);
    precision->setAnimates(false);
    precision->setParent(*lutGroup);
    page->addChild(*precision);

    OFX::BooleanParamDescriptor* clamp = desc.defineBooleanParam(params::kClampOutput01.name);
    setTexts(*clamp, params::kClampOutput01);
    clamp->setDefault(params::kClampOutput01Default);
    clamp->setAnimates(false);
    clamp->setParent(*lutGroup);
    page->addChild(*clamp);

    // Each tuple holds (text, default, string type). Title, description and output path are
    // defined and added to the page in that order.
    for (const auto& [text, defaultValue, type] :
         {std::tuple{params::kLutTitle, params::kLutTitleDefault, OFX::eStringTypeSingleLine},
          std::tuple{params::kLutDescription, "", OFX::eStringTypeSingleLine},
          std::tuple{params::kOutputPath, "", OFX::eStringTypeFilePath}}) {
        OFX::StringParamDescriptor* param = defineString(desc, text, defaultValue, type);
        if (type == OFX::eStringTypeFilePath) {
            // The .cube file is new more often than not: a file dialog must let the user type
            // a name that does not exist yet.
            param->setFilePathExists(false);
        }
        param->setParent(*lutGroup);
        page->addChild(*param);
    }

    OFX::PushButtonParamDescriptor* saveLut = desc.definePushButtonParam(params::kSaveLut.name);
    setTexts(*saveLut, params::kSaveLut);
    saveLut->setParent(*lutGroup);
    page->addChild(*saveLut);

    // Read-only for the user: the plug-in reports here.
    OFX::StringParamDescriptor* status =
        defineString(desc, params::kStatus, params::kStatusReady, OFX::eStringTypeSingleLine);
    status->setEnabled(false);
    // This parameter has no parent group, so it sits directly on the page after the LUT group
    // rather than inside it.
    page->addChild(*status);
}

OFX::ImageEffect* MirethFactory::createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) {
    // Every context gets the same class. The factory passes itself, so the instance keeps a
    // reference to the factory that described it.
    return new MirethPlugin(handle, *this);
}

} // namespace zv
