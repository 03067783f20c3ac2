#pragma once

#include <string>
#include <system_error>

namespace zv {

// Why a .cube file could not be written at path, looked up after the writer said no with failure:
// a refusal of the writer's own (CubeWriteError) in its words; else the nearest existing folder on
// the way is a file, that folder cannot be written, the path is a folder, or else the system's
// words for failure (the error of the call that failed). Empty when nothing explains it.
std::string writeFailureReason(const std::string& path, const std::error_code& failure);

} // namespace zv
