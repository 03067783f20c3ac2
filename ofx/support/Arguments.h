#pragma once

#include "ofx/support/Enums.h"
#include "ofxCore.h"

namespace OFX {

// The arguments of the actions an effect instance answers, read from the host's inArgs.

struct RenderArguments {
    double time = 0.0;
    OfxPointD renderScale{1.0, 1.0};
    OfxRectI renderWindow{0, 0, 0, 0};
    FieldEnum fieldToRender = eFieldNone;
    int renderView = 0; // "OfxImageEffectPropEyeToRender"; 0 when the host does not send it
    bool sequentialRenderStatus = false;
    bool interactiveRenderStatus = false;
    bool renderQualityDraft = false;
};

struct IsIdentityArguments {
    double time = 0.0;
    OfxPointD renderScale{1.0, 1.0};
    OfxRectI renderWindow{0, 0, 0, 0};
    FieldEnum fieldToRender = eFieldNone;
};

struct RegionOfDefinitionArguments {
    double time = 0.0;
    OfxPointD renderScale{1.0, 1.0};
};

struct InstanceChangedArgs {
    InstanceChangeReason reason = eChangePluginEdit;
    double time = 0.0;
    OfxPointD renderScale{1.0, 1.0};
};

struct BeginSequenceRenderArguments {
    OfxRangeD frameRange{0.0, 0.0};
    double frameStep = 1.0;
    bool isInteractive = false;
    OfxPointD renderScale{1.0, 1.0};
};

struct EndSequenceRenderArguments {
    bool isInteractive = false;
    OfxPointD renderScale{1.0, 1.0};
};

} // namespace OFX
