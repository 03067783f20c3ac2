#include "plugin/PendingRequest.h"

#include "ofx/support/Exceptions.h"
#include "plugin/TriggerFile.h"

namespace zv {

PendingRequest readPendingRequest() {
    PendingRequest request;
    std::string path;
    if (!getTriggerFilePath(path, request.folderError))
        return request;
    std::string error;
    if (!parseTriggerFile(path, request.settings, error))
        throw OFX::Exception::Suite(kOfxStatFailed, error);
    return request;
}

} // namespace zv
