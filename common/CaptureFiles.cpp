/*
 * Builds the names and paths of the files the application and the plug-in exchange, from the
 * constants the header shares with both sides.
 */
#include "common/CaptureFiles.h"

namespace zv {

std::string resultFileName(std::string_view requestId) {
    std::string name;
    // Reserving the exact final length lets the three appends run without reallocating.
    name.reserve(kResultFilePrefix.size() + requestId.size() + kResultFileSuffix.size());
    name.append(kResultFilePrefix).append(requestId).append(kResultFileSuffix);
    return name;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

} // namespace zv
