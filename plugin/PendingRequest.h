#pragma once

#include "common/PrivateTempFolder.h"
#include "plugin/TriggerSettings.h"

namespace zv {

// The request as one render sees it, read afresh from the private temporary folder, and that
// folder, open, for every later step of the capture.
struct PendingRequest {
    TempFolder folder;        // refused: folder.error says which folder and why
    TriggerSettings settings; // found is false when none waits or the folder was refused
};

// Reads the waiting request. A folder that cannot be used is no failure of the render (drawing
// and pass-through go on, nothing is captured); a malformed request comes back refused, to be
// answered with the reader's reason.
PendingRequest readPendingRequest();

} // namespace zv
