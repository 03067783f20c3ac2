/*
 * Explains a failed .cube write by looking at the file system around the target path after the
 * failure. The checks run in a fixed order, and the first one that applies gives the text.
 */
#include "plugin/WriteFailureReason.h"

#include "plugin/CubeWriteError.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zv {

std::string writeFailureReason(const std::string& path, const std::error_code& failure) {
    namespace fs = std::filesystem;
    // Errors in the writer's own category already carry their final wording.
    if (failure.category() == cubeWriteCategory())
        return failure.message();
    std::error_code ec;
    const fs::path target(path);
    if (fs::is_directory(target, ec)) {
        return path + " is a folder";
    }
    // The writer makes missing folders: the first one on the way up that exists decides.
    fs::path folder = target.parent_path();
    // symlink_status makes a dangling link count as existing, so the walk stops there. Example:
    // for /a/b/c/x.cube where only /a exists, the walk stops at /a.
    while (!folder.empty() && !fs::exists(fs::symlink_status(folder, ec))) {
        const fs::path up = folder.parent_path();
        if (up == folder) {
            break;
        }
        folder = up;
    }
    if (!folder.empty() && fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        return folder.string() + " is not a folder";
    }
    // errno is read only when access fails. Any other errno value falls through to the system's
    // message.
    if (!folder.empty() && fs::is_directory(folder, ec) &&
        ::access(folder.c_str(), W_OK | X_OK) != 0) {
        if (errno == EROFS)
            return folder.string() + " is on a read-only file system";
        if (errno == EACCES || errno == EPERM)
            return "no permission to write in " + folder.string();
    }
    // An empty error code gives an empty string.
    return failure ? failure.message() : std::string();
}

} // namespace zv
