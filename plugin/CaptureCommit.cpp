#include "plugin/CaptureCommit.h"

#include "common/CaptureFiles.h"
#include "common/PrivateTempFolder.h"
#include "plugin/CaptureAnswers.h"
#include "plugin/CaptureReadiness.h"
#include "plugin/TriggerFile.h"

#include <unistd.h>

namespace zv {

std::mutex captureCommitMutex;

bool finishCapture(const TriggerSettings& settings, bool success, const std::string& message,
                   const std::string& outputPath, std::string& error) {
    captureReadiness.erase(settings.requestId);

    const TempFolder folder = privateTempFolder();
    if (!folder.ok()) {
        error = folder.error;
        return false;
    }
    const std::string requestPath = joinPath(folder.path, kRequestFileName);
    if (!captureRequestMatches(requestPath, settings.rawContent))
        return true;

    if (!settings.requestId.empty()) {
        if (!writeCaptureResult(folder.path, settings.requestId, success, message, outputPath))
            return true;
    } else if (!message.empty()) {
        writeWarningFile(folder.path, message);
    }

    if (captureRequestMatches(requestPath, settings.rawContent))
        ::unlink(requestPath.c_str());
    return true;
}

} // namespace zv
