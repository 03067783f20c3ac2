#pragma once

// The user's answer to the spatial-effects alert.
namespace zv {

enum class PreflightChoice {
    cancel,         // end the capture, nothing written
    continueAnyway, // capture as usual, effects and all
    autoDisable,    // capture on a temporary grade version with the flagged nodes off
};

} // namespace zv
