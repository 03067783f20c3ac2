#include "common/PrivateTempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

constexpr const char* kDefaultTempFolder = "/tmp";
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

TempFolder refused(const std::string& path, const std::string& reason) {
    return TempFolder{{}, "Temporary folder " + path + " refused: " + reason, nullptr};
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode & 0777));
    return text;
}

TempFolder adopt(const std::string& path, int fd) {
    return TempFolder{path, {}, std::shared_ptr<const int>(new int(fd), [](const int* owned) {
                          ::close(*owned);
                          delete owned;
                      })};
}

// Why the open folder at fd may not hold our files, or empty when it is ours alone: a folder of
// this user, closed to all others, that the user can use.
std::string whyNotPrivate(int fd, uid_t uid) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return "not a folder";
    if (st.st_uid != uid)
        return "belongs to user " + std::to_string(st.st_uid) + ", not to user " +
               std::to_string(uid);
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return "open to other users (mode " + modeText(st.st_mode) + ", expected 700)";
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        return "not readable, writable and searchable by its owner";
    return {};
}

// Opens an absolute folder that must itself be no symbolic link; why not in error.
int openFolder(int at, const std::string& path, std::string& error) {
    const int fd = ::openat(at, path.c_str(), kDirectoryFlags);
    if (fd >= 0)
        return fd;
    const int code = errno;
    struct stat st {};
    if (::fstatat(at, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        error = "a symbolic link, not a folder";
    else if (code == ENOTDIR)
        error = "not a folder";
    else
        error = std::strerror(code);
    return -1;
}

// The folder `name` (relative to at) opened once and adopted when it is ours and closed to
// others; `path` is how messages name it.
TempFolder openPrivate(int at, const std::string& name, const std::string& path, uid_t uid) {
    std::string error;
    const int fd = openFolder(at, name, error);
    if (fd < 0)
        return refused(path, error);
    error = whyNotPrivate(fd, uid);
    if (!error.empty()) {
        ::close(fd);
        return refused(path, error);
    }
    return adopt(path, fd);
}

// $XDG_RUNTIME_DIR when it is absolute, ours and closed to others.
TempFolder runtimeFolder(const char* runtimeDir, uid_t uid) {
    if (runtimeDir == nullptr || runtimeDir[0] != '/')
        return refused(runtimeDir == nullptr ? "$XDG_RUNTIME_DIR" : runtimeDir,
                       "not set to an absolute path");
    const std::string path = withoutTrailingSlashes(runtimeDir);
    return openPrivate(AT_FDCWD, path, path, uid);
}

// "zelovantis-<uid>" in the shared folder open at baseFd: made 0700 when missing, and refused,
// never repaired, when anything else stands there (another user may have prepared it).
TempFolder ownSubfolder(int baseFd, const std::string& base, uid_t uid) {
    const std::string name = "zelovantis-" + std::to_string(uid);
    const std::string path = base == "/" ? "/" + name : base + "/" + name;
    if (::mkdirat(baseFd, name.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return refused(path, std::string("cannot be created: ") + std::strerror(errno));
    return openPrivate(baseFd, name, path, uid);
}

} // namespace

int TempFolder::openFile(std::string_view name, int flags, mode_t mode) const {
    if (!descriptor) {
        errno = EBADF;
        return -1;
    }
    return ::openat(*descriptor, std::string(name).c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool TempFolder::renameFile(std::string_view from, std::string_view to) const {
    return descriptor && ::renameat(*descriptor, std::string(from).c_str(), *descriptor,
                                    std::string(to).c_str()) == 0;
}

bool TempFolder::removeFile(std::string_view name) const {
    return descriptor && ::unlinkat(*descriptor, std::string(name).c_str(), 0) == 0;
}

TempFolder privateTempFolder(const char* tmpdir, const char* runtimeDir, uid_t uid) {
    const std::string base = tmpdir != nullptr && tmpdir[0] == '/'
                                 ? withoutTrailingSlashes(tmpdir)
                                 : std::string(kDefaultTempFolder);
    // The base itself may be a link (as /tmp is on some systems): it is the user's own choice.
    const int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0)
        return refused(base, errno == ENOTDIR ? "not a folder" : std::strerror(errno));
    const TempFolder baseFolder = adopt(base, baseFd);
    struct stat st {};
    if (::fstat(baseFd, &st) != 0)
        return refused(base, std::strerror(errno));
    if (st.st_uid == uid && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return baseFolder;

    // Shared: the runtime folder when there is a usable one, else our own subfolder.
    TempFolder runtime = runtimeFolder(runtimeDir, uid);
    if (runtime.ok())
        return runtime;
    return ownSubfolder(baseFd, base, uid);
}

TempFolder privateTempFolder() {
    return privateTempFolder(std::getenv("TMPDIR"), std::getenv("XDG_RUNTIME_DIR"), getuid());
}

} // namespace zv
