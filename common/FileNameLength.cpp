/*
 * Finds the longest file name a folder's file system accepts. A folder that does not exist yet is
 * answered by the nearest existing folder above it, and 255 is used whenever the system gives no
 * answer.
 */
#include "common/FileNameLength.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace zv {
namespace {

constexpr std::size_t kUsualLongest = 255;

} // namespace

std::size_t longestFileName(std::string_view folder) {
    std::filesystem::path at(folder.empty() ? std::string_view(".") : folder);
    for (;;) {
        // pathconf returns -1 both for "no limit" and for an error, so errno is cleared first to
        // tell a missing folder apart.
        errno = 0;
        const long longest = ::pathconf(at.c_str(), _PC_NAME_MAX);
        if (longest > 0)
            return static_cast<std::size_t>(longest);
        // Anything but a missing folder (no limit, no access) leaves the usual limit.
        if (errno != ENOENT)
            return kUsualLongest;
        std::filesystem::path above = at.has_parent_path() ? at.parent_path() : ".";
        // At "." or "/" the parent is the path itself, so the walk stops here instead of looping.
        if (above == at)
            return kUsualLongest;
        at = std::move(above);
    }
}

bool fileNameFits(std::string_view folder, std::string_view name) {
    return name.size() <= longestFileName(folder);
}

} // namespace zv
