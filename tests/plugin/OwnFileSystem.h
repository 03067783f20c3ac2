#pragma once

#include "testing/shortnames/ShortNameFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

namespace detail {

inline bool writeWhole(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Makes the calling process one that may mount file systems no other process sees: the root of a
// user namespace of its own, or, where it may not have one (a sanitizer's thread runs beside it),
// the superuser in a mount namespace of its own.
inline bool enterOwnMounts(uid_t uid, gid_t gid) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
        return writeWhole("/proc/self/setgroups", "deny") &&
               writeWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
               writeWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return uid == 0 && ::unshare(CLONE_NEWNS) == 0;
}

} // namespace detail

// Runs body in a child process in which mount has mounted a file system of its own, seen by no
// other process and gone with the child. Gives what body returns: by convention what went wrong,
// empty when nothing did. Nothing when this system lets no process mount a file system of its own
// (no user namespaces, or mount said no), and the test skips.
inline std::optional<std::string> inOwnMounts(const std::function<bool()>& mount,
                                              const std::function<std::string()>& body) {
    constexpr int kNoOwnMounts = 3;
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return std::string("no pipe");
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        if (!detail::enterOwnMounts(uid, gid))
            ::_exit(kNoOwnMounts);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount())
            ::_exit(kNoOwnMounts);
        const std::string said = body();
        const bool written =
            ::write(answer[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(answer[1]);
    if (child < 0) {
        ::close(answer[0]);
        return std::string("no child process");
    }
    std::string said;
    char piece[4096];
    for (ssize_t got; (got = ::read(answer[0], piece, sizeof piece)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        said.append(piece, static_cast<std::size_t>(got));
    }
    ::close(answer[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoOwnMounts)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return said + " (the child process ended with status " + std::to_string(status) + ")";
    return said;
}

// Runs body in a child process in which a file system of its own (a tmpfs, mounted with options,
// e.g. "nr_inodes=16") lies over folder; body may change it further (remount it read-only). As
// inOwnMounts.
inline std::optional<std::string> inOwnFileSystem(const std::filesystem::path& folder,
                                                  const std::string& options,
                                                  const std::function<std::string()>& body) {
    return inOwnMounts(
        [&] { return ::mount("zv-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0; }, body);
}

// Runs body in a child process in which a file system whose names are at most longestName bytes
// long (ShortNameFileSystem) lies over folder, its files kept in the folder backing. As
// inOwnMounts; also nothing where FUSE is missing.
inline std::optional<std::string> inShortNameFileSystem(const std::filesystem::path& folder,
                                                        const std::filesystem::path& backing,
                                                        std::size_t longestName,
                                                        const std::function<std::string()>& body) {
    std::unique_ptr<ShortNameFileSystem> mounted;
    return inOwnMounts(
        [&] {
            std::string error;
            mounted = ShortNameFileSystem::mount(backing, folder, longestName, error);
            return mounted != nullptr;
        },
        [&] {
            std::string said = body();
            mounted.reset();
            return said;
        });
}

// Makes the file system mounted at folder read-only (inside inOwnFileSystem's body).
inline bool remountReadOnly(const std::filesystem::path& folder) {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace zv::test
