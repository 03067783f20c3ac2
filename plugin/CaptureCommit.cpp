/*
 * Commits a capture's answer: it forgets the request's ready frames, then answers and deletes the
 * request only while the file still holds what this capture read.
 */
#include "plugin/CaptureCommit.h"

#include "common/CaptureFiles.h"
#include "plugin/CaptureAnswers.h"
#include "plugin/CaptureReadiness.h"
#include "plugin/TriggerFile.h"

namespace zv {

std::mutex captureCommitMutex;

void finishCapture(const TempFolder& folder, const TriggerSettings& settings, bool success,
                   const std::string& message, const std::string& outputPath) {
    captureReadiness.erase(settings.requestId);

    if (!captureRequestMatches(folder, settings.rawContent))
        return;
    if (!settings.requestId.empty()) {
        if (!writeCaptureResult(folder, settings.requestId, success, message, outputPath))
            return;
    } else if (!message.empty()) {
        writeWarningFile(folder, message);
    }
    // Checked again after answering, so that a request written meanwhile is left in place.
    if (captureRequestMatches(folder, settings.rawContent))
        folder.removeFile(kRequestFileName);
}

} // namespace zv
