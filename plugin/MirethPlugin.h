#pragma once

#include "ofx/support/ImageEffect.h"
#include "plugin/LutCapture.h"
#include "plugin/MirethControls.h"
#include "plugin/StatusLine.h"

#include <string>

namespace zv {

class MirethFactory;

// One node of either effect: holds the clip and parameter handles, keeps the panel in step with
// the mode and the LUT size choice, draws the pattern, and hands the capture road to LutCapture.
// It keeps no other state, so renders on several threads share nothing through it; what a
// capture shares across renders lives in the readiness registry and the commit lock.
class MirethPlugin : public OFX::ImageEffect {
public:
    MirethPlugin(OfxImageEffectHandle handle, MirethFactory& factory);
    ~MirethPlugin() override;

    // "HALD Generator" renders go to generateHald; "LUT Generator" renders pass the source
    // through and capture when a request waits.
    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip,
                    double& identityTime) override;
    bool getRegionOfDefinition(const OFX::RegionOfDefinitionArguments& args,
                               OfxRectD& rod) override;
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

    // Enables the LUT Generator's parameters only in that mode, and shows the two advanced
    // choices only while "LUT Size" is "Advanced...".
    void updateUIForMode(int mode);

    // The "HALD Generator" render: draws the pattern of the layout resolved for the frame, shows
    // the outcome in "status", and records the frame as ready for a waiting request with an id.
    void generateHald(const OFX::RenderArguments& args);

private:
    // Hides or shows "haldLevel" and "lutSize" for a "lutQuality" value.
    void updateAdvancedVisibility(int lutQualityValue);

    MirethControls controls;
    StatusLine status;
    LutCapture capture;
    [[maybe_unused]] MirethFactory& factory; // the factory that created this instance
};

} // namespace zv
