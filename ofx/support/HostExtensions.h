#pragma once

#include "ofxImageEffect.h"

// Properties some hosts add beyond the core API. Our headers carry them; other OFX headers may
// not, so they are named here as well when missing.
#ifndef kOfxImageEffectPropNoSpatialAwareness
#define kOfxImageEffectPropNoSpatialAwareness "OfxImageEffectPropNoSpatialAwareness"
#endif
#ifndef kOfxImageClipPropThumbnail
#define kOfxImageClipPropThumbnail "kOfxImageClipPropThumbnail"
#endif
#ifndef kOfxImageEffectPropEyeToRender
#define kOfxImageEffectPropEyeToRender "OfxImageEffectPropEyeToRender"
#endif
