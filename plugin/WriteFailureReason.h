#pragma once

#include <string>
#include <system_error>

namespace zv {

// Why a .cube file could not be written at path, looked up after the writer said no with failure:
// a refusal of the writer's own (CubeWriteError) in its words; else the path is a folder, the
// nearest existing folder on the way is a file, is on a read-only file system or may not be
// written by this user, or else the system's words for failure (the error of the call that
// failed). Empty when nothing explains it.
std::string writeFailureReason(const std::string& path, const std::error_code& failure);

} // namespace zv
