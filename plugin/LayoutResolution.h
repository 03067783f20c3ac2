#pragma once

#include "plugin/HaldLayoutSpec.h"
#include "plugin/TriggerSettings.h"

#include <string>

// Where a render's pattern lies and how large its LUT is, from a waiting request's numbers, the
// effect's three size choices and the frame size. The HALD Generator and the LUT Generator call
// this with the same inputs for a frame, so the one draws exactly what the other reads back.
namespace zv {

// The largest LUT edge the plug-in extracts.
inline constexpr int kMaxLutSize = 127;

// The choices are the option indices of "lutQuality" (0-4 presets, 5 "Advanced..."),
// "haldLevel" (0-4 levels 4/8/10/12/16, 5 auto native) and "lutSize" (0-4 sizes, 5 native), read
// by the caller at the render's time. width and height are the frame to fit. True with layout and
// lutSize when a layout was found; warning (when given) then holds how the request was adapted,
// or stays as it was. False with error; layout then keeps what the caller passed in.
bool resolvePresetLayout(const TriggerSettings& settings, int qualityIndex, int haldLevelIndex,
                         int lutSizeIndex, int width, int height, HaldLayoutSpec& layout,
                         int& lutSize, std::string& error, std::string* warning);

// The LUT size to extract for a known layout: the request's LUT_SIZE, else the "lutSize" choice,
// native meaning the layout's N. A frame-fit layout is always extracted at N; a different request
// then sets message (which the caller passes empty).
int resolveLutSizeForLayout(const TriggerSettings& settings, int lutSizeIndex,
                            const HaldLayoutSpec& layout, std::string& message);

} // namespace zv
