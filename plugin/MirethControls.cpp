/*
 * Binds one effect instance to its clips and parameters, which the plug-in then reads through
 * these pointers. The two helpers wrap a source clip property check and a connected check around
 * image fetching.
 */
#include "plugin/MirethControls.h"

#include "ofx/support/HostExtensions.h"
#include "plugin/ParamNames.h"

namespace zv {

// Every name looked up here is one that MirethFactory::describeInContext defines, so each fetch
// finds a clip or parameter the description declared.
MirethControls::MirethControls(OFX::ImageEffect& effect)
    : outputClip(effect.fetchClip(kOfxImageEffectOutputClipName)),
      sourceClip(effect.fetchClip(kOfxImageEffectSimpleSourceClipName)),
      mode(effect.fetchChoiceParam(params::kMode.name)),
      lutQuality(effect.fetchChoiceParam(params::kLutQuality.name)),
      haldLevel(effect.fetchChoiceParam(params::kHaldLevel.name)),
      lutSize(effect.fetchChoiceParam(params::kLutSize.name)),
      lutTitle(effect.fetchStringParam(params::kLutTitle.name)),
      lutDescription(effect.fetchStringParam(params::kLutDescription.name)),
      outputPath(effect.fetchStringParam(params::kOutputPath.name)),
      saveLut(effect.fetchPushButtonParam(params::kSaveLut.name)),
      status(effect.fetchStringParam(params::kStatus.name)),
      decimalPrecision(effect.fetchIntParam(params::kDecimalPrecision.name)),
      clampOutput01(effect.fetchBooleanParam(params::kClampOutput01.name)) {}

bool MirethControls::isThumbnailRender() const {
    // The final false keeps a missing property from throwing and yields the default 0. Any
    // non-zero value counts as a thumbnail.
    return sourceClip->getPropertySet().propGetInt(kOfxImageClipPropThumbnail, 0, false) != 0;
}

OFX::Image* MirethControls::fetchSourceImage(double time) const {
    // An unconnected clip is never asked for an image. The caller takes ownership of what is
    // returned, as generateHald does by holding it in a unique_ptr.
    return sourceClip->isConnected() ? sourceClip->fetchImage(time) : nullptr;
}

} // namespace zv
