#pragma once

#include <string>

namespace zv {

// Why a .cube file could not be written at path, looked up after the writer said no: the nearest
// existing folder on the way is a file, that folder cannot be written, the path is a folder, or
// else the system's word for errorNumber (the error of the call that failed, as the writer gives
// it; 0 for none). Empty when nothing explains it.
std::string writeFailureReason(const std::string& path, int errorNumber);

} // namespace zv
