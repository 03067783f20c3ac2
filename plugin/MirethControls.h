#pragma once

#include "ofx/support/ImageEffect.h"

namespace zv {

// The clips and parameters of one node, fetched once by name when the node is created, and the
// reads of them that every render makes. The pointers belong to the effect's instance machinery.
struct MirethControls {
    explicit MirethControls(OFX::ImageEffect& effect);

    // True while the host renders a thumbnail (its clip property is absent otherwise).
    bool isThumbnailRender() const;
    // The source image at time, or nullptr when the clip is not connected or delivers none.
    OFX::Image* fetchSourceImage(double time) const;

    OFX::Clip* outputClip;
    OFX::Clip* sourceClip;
    OFX::ChoiceParam* mode;
    OFX::ChoiceParam* lutQuality;
    OFX::ChoiceParam* haldLevel;
    OFX::ChoiceParam* lutSize;
    OFX::StringParam* lutTitle;
    OFX::StringParam* lutDescription;
    OFX::StringParam* outputPath;
    OFX::PushButtonParam* saveLut;
    OFX::StringParam* status;
    OFX::IntParam* decimalPrecision;
    OFX::BooleanParam* clampOutput01;
};

} // namespace zv
