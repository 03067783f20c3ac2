#pragma once

#include "common/PrivateTempFolder.h"
#include "plugin/TriggerSettings.h"

#include <mutex>
#include <string>

namespace zv {

// Held by a capture from its last check of the request through finishCapture, so that one
// capture at a time commits and only the capture that read a request answers and deletes it.
// Always taken before the readiness registry's own lock.
extern std::mutex captureCommitMutex;

// The last step of every capture that reached its commit; call it holding captureCommitMutex.
// Forgets the request's ready frames; then, only when the request file still holds the bytes the
// capture read (a newer request is left alone), answers it (result file for a request id, else
// the response file when message is not empty) and deletes it. The request stays when its result
// file cannot be written. All of it happens in folder, the open folder the request was read from.
void finishCapture(const TempFolder& folder, const TriggerSettings& settings, bool success,
                   const std::string& message, const std::string& outputPath);

} // namespace zv
