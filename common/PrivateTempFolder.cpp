#include "common/PrivateTempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

constexpr const char* kDefaultTempFolder = "/tmp";

TempFolder failure(const std::string& path, const std::string& reason) {
    return TempFolder{{}, "Temporary folder " + path + ": " + reason};
}

std::string baseFolder(const char* tmpdir) {
    if (tmpdir == nullptr || tmpdir[0] != '/')
        return kDefaultTempFolder;
    std::string base(tmpdir);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

// The subfolder must be exactly what we would have made: a real directory of ours, closed to all
// others. Anything else may have been prepared by another user, so it is refused, never repaired.
TempFolder checkPrivate(const std::string& path, uid_t uid) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return failure(path, std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return failure(path, "is a symbolic link, not a folder");
    if (!S_ISDIR(st.st_mode))
        return failure(path, "is not a folder");
    if (st.st_uid != uid)
        return failure(path, "belongs to user " + std::to_string(st.st_uid) + ", not to user " +
                                 std::to_string(uid));
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        return failure(path, std::string("is open to other users (mode ") + mode +
                                 "; expected 700)");
    }
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        return failure(path, "is not readable, writable and searchable by its owner");
    return TempFolder{path, {}};
}

} // namespace

TempFolder privateTempFolder(const char* tmpdir, uid_t uid) {
    const std::string base = baseFolder(tmpdir);
    struct stat st {};
    if (stat(base.c_str(), &st) != 0)
        return failure(base, std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return failure(base, "is not a folder");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return TempFolder{base, {}};

    const std::string own = base + "/zelovantis-" + std::to_string(uid);
    if (mkdir(own.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return failure(own, std::string("cannot be created: ") + std::strerror(errno));
    return checkPrivate(own, uid);
}

TempFolder privateTempFolder() {
    return privateTempFolder(std::getenv("TMPDIR"), getuid());
}

} // namespace zv
