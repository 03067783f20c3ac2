#include "plugin/PendingRequest.h"

#include "ofx/support/Exceptions.h"
#include "plugin/TriggerFile.h"

namespace zv {

PendingRequest readPendingRequest() {
    PendingRequest request{privateTempFolder(), {}};
    if (!request.folder.ok())
        return request;
    std::string error;
    if (!parseTriggerFile(request.folder, request.settings, error))
        throw OFX::Exception::Suite(kOfxStatFailed, error);
    return request;
}

} // namespace zv
