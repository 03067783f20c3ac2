/*
 * Reads the waiting request from the private temporary folder, parsing only when the folder is
 * usable.
 */
#include "plugin/PendingRequest.h"

#include "plugin/TriggerFile.h"

namespace zv {

PendingRequest readPendingRequest() {
    PendingRequest request{privateTempFolder(), {}};
    if (!request.folder.ok())
        return request;
    parseTriggerFile(request.folder, request.settings);
    return request;
}

} // namespace zv
