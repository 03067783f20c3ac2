#pragma once

#include "ofx/support/ImageEffect.h"
#include "plugin/CaptureFrame.h"
#include "plugin/HaldLayoutSpec.h"
#include "plugin/TriggerSettings.h"

#include <span>
#include <string>
#include <vector>

namespace zv {

class MirethFactory;

// One node of either effect: holds the clip and parameter handles, keeps the panel in step with
// the mode and the LUT size choice, and renders. It keeps no other state, so renders on several
// threads share nothing through it; what a capture shares across renders lives in the
// readiness registry and the commit lock.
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

    // The capture's extraction and writing step, run under the commit lock: writes the LUT held
    // in buffer (layout width × height RGBA floats) to the request's or the parameter's path.
    // True when the .cube file was published; cubePath is then its path and message its
    // warnings (empty without). False with the reason in message.
    bool saveLutFromBuffer(const TriggerSettings& settings, std::span<const float> buffer,
                           const HaldLayoutSpec& layout, const std::string& warning,
                           std::string& cubePath, std::string& message);

    // The "Save LUT" button: writes the LUT of the graded pattern in image (the source image at
    // time when none is given) and reports only through "status" and host warning messages.
    void saveLut(const TriggerSettings& settings, OFX::Image* image, double time);

private:
    // Hides or shows "haldLevel" and "lutSize" for a "lutQuality" value.
    void updateAdvancedVisibility(int lutQualityValue);

    // The "LUT Generator" render with its capture.
    void captureLut(const OFX::RenderArguments& args);

    // The request file, read afresh; a malformed request fails the render.
    TriggerSettings readRequest() const;
    bool isThumbnailRender() const;
    // The identity of the frame a render draws or captures, for the readiness registry.
    static CaptureFrame captureFrameFor(const OFX::RenderArguments& args,
                                        const HaldLayoutSpec& layout);
    // The source image at time, or nullptr when the clip is not connected or delivers none.
    OFX::Image* fetchSourceImage(double time) const;

    // The .cube file's path, title, description and precision: the request's when it gives them,
    // else the parameters'.
    struct CubeTexts {
        std::string path; // normalised; empty when neither gives one
        std::string title;
        std::string description;
        int precision = 0;
    };
    CubeTexts cubeTextsFor(const TriggerSettings& settings) const;

    OFX::Clip* outputClip;
    OFX::Clip* sourceClip;
    OFX::ChoiceParam* mode;
    OFX::ChoiceParam* lutQuality;
    OFX::ChoiceParam* haldLevel;
    OFX::ChoiceParam* lutSize;
    OFX::StringParam* lutTitle;
    OFX::StringParam* lutDescription;
    OFX::StringParam* outputPath;
    OFX::PushButtonParam* saveLutButton;
    OFX::StringParam* status;
    OFX::IntParam* decimalPrecision;
    OFX::BooleanParam* clampOutput01;
    [[maybe_unused]] MirethFactory& factory; // the factory that created this instance
};

} // namespace zv
