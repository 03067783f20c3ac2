#pragma once

#include <system_error>
#include <type_traits>

namespace zv {

// Why CubeWriter did not publish, where no system call's error says it: it refused of its own
// accord, or found its file gone. These have a category of their own, apart from the system's
// errors: a file system that refuses a name with EINVAL is never taken for a table the writer
// refused.
enum class CubeWriteError {
    valueNotFinite = 1, // the table holds an infinity or a NaN
    tableRefused,       // precision outside 1 … 16, size below 2, no path, or not size³ entries
    commitRefused,      // the commit check said no
    unfinishedFileRemoved, // the file was gone before it had its name, on a second write too
};

const std::error_category& cubeWriteCategory();

std::error_code make_error_code(CubeWriteError error);

} // namespace zv

template <> struct std::is_error_code_enum<zv::CubeWriteError> : std::true_type {};
