#pragma once

#include "common/PrivateTempFolder.h"
#include "ofx/support/ImageEffect.h"
#include "plugin/HaldLayoutSpec.h"
#include "plugin/MirethControls.h"
#include "plugin/StatusLine.h"
#include "plugin/TriggerSettings.h"

#include <span>
#include <string>
#include <vector>

namespace zv {

// The capture road of one node: the "LUT Generator" render, which passes the source through and,
// when a request waits and the frame qualifies, turns the graded pattern into a published .cube
// file and answers the request; and the "Save LUT" button, which does the same for the source
// image without the application. Holds no state of its own besides the node's handles.
class LutCapture {
public:
    LutCapture(OFX::ImageEffect& owner, const MirethControls& handles, StatusLine& statusLine)
        : effect(owner), controls(handles), status(statusLine) {}

    // The "LUT Generator" render with its capture.
    void render(const OFX::RenderArguments& args);

    // The "Save LUT" button: writes the LUT of the graded pattern in image (the source image at
    // time when none is given) and reports only through "status" and host warning messages.
    void saveLut(const TriggerSettings& settings, OFX::Image* image, double time);

private:
    // The capture's extraction and writing step, run under the commit lock with the request's
    // open folder: writes the LUT held
    // in buffer (layout width × height RGBA floats) to the request's or the parameter's path.
    // True when the .cube file was published; cubePath is then its path and message its
    // warnings (empty without). False with the reason in message.
    bool saveLutFromBuffer(const TempFolder& folder, const TriggerSettings& settings,
                           std::span<const float> buffer, const HaldLayoutSpec& layout,
                           const std::string& warning, std::string& cubePath, std::string& message);

    // The .cube file's path, title, description and precision: the request's when it gives them,
    // else the parameters'.
    struct CubeTexts {
        std::string path; // normalised; empty when neither gives one
        std::string title;
        std::string description;
        int precision = 0;
    };
    CubeTexts cubeTextsFor(const TriggerSettings& settings) const;

    OFX::ImageEffect& effect;
    const MirethControls& controls;
    StatusLine& status;
};

} // namespace zv
