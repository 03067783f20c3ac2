#pragma once

#include "ofx/support/ImageEffect.h"

#include <string>

namespace zv {

class MirethFactory;

// One node of either effect: holds the clip and parameter handles, keeps the panel in step with
// the mode and the LUT size choice, and renders. It keeps no other state, so renders on several
// threads share nothing through it.
class MirethPlugin : public OFX::ImageEffect {
public:
    MirethPlugin(OfxImageEffectHandle handle, MirethFactory& factory);
    ~MirethPlugin() override;

    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip,
                    double& identityTime) override;
    bool getRegionOfDefinition(const OFX::RegionOfDefinitionArguments& args,
                               OfxRectD& rod) override;
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

    // Enables the LUT Generator's parameters only in that mode, and shows the two advanced
    // choices only while "LUT Size" is "Advanced...".
    void updateUIForMode(int mode);

private:
    // Hides or shows "haldLevel" and "lutSize" for a "lutQuality" value.
    void updateAdvancedVisibility(int lutQualityValue);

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
    [[maybe_unused]] MirethFactory& factory; // the factory that created this instance
};

} // namespace zv
