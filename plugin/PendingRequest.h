#pragma once

#include "plugin/TriggerSettings.h"

#include <string>

namespace zv {

// The request as one render sees it, read afresh from the private temporary folder.
struct PendingRequest {
    TriggerSettings settings; // found is false when none waits or the folder was refused
    std::string folderError;  // why the folder was refused, naming it; empty when usable
};

// Reads the waiting request. A folder that cannot be used is no failure of the render (drawing
// and pass-through go on, nothing is captured); a malformed request is: it throws the status
// exception with the reader's message, and fails every render that reads it until it changes.
PendingRequest readPendingRequest();

} // namespace zv
