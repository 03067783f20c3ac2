#include "plugin/TemporaryCubeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace zv {
namespace {

constexpr int kCreateAttempts = 100;
// Pieces per system call: few are ever handed over at once.
constexpr std::size_t kMostPieces = 16;

} // namespace

std::atomic<std::uint64_t>& temporaryCubeSequence() {
    static std::atomic<std::uint64_t> sequence{
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count())};
    return sequence;
}

TemporaryCubeFile::~TemporaryCubeFile() {
    if (fd >= 0)
        ::close(fd);
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
}

namespace {

std::string temporaryName(const std::filesystem::path& folder) {
    const std::uint64_t n = temporaryCubeSequence().fetch_add(1);
    return (folder / (".zelovantis-" + std::to_string(n) + ".tmp")).string();
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// ".zelovantis-" + decimal digits + ".tmp", as temporaryName forms them.
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view prefix = ".zelovantis-";
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool TemporaryCubeFile::create(const std::filesystem::path& target) {
    const std::filesystem::path folder = folderOf(target);
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        unnamed = true;
    } else {
        // No unnamed files here (an older kernel or another file system): a named one.
        for (int attempt = 0; attempt < kCreateAttempts && fd < 0; ++attempt) {
            const std::string candidate = temporaryName(folder);
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                tempPath = candidate;
            else if (errno != EEXIST)
                return false;
        }
    }
    return fd >= 0;
}

bool TemporaryCubeFile::nameUnnamed(const std::filesystem::path& folder) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string candidate = temporaryName(folder);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            tempPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TemporaryCubeFile::append(std::span<const std::string_view> texts) {
    if (fd < 0)
        return false;
    // Straight to the file: the pieces are large, a stream's buffer would only split them.
    std::array<iovec, kMostPieces> pieces{};
    while (!texts.empty()) {
        std::size_t count = 0;
        for (; count < texts.size() && count < pieces.size(); ++count)
            pieces[count] = {const_cast<char*>(texts[count].data()), texts[count].size()};
        std::span<iovec> left(pieces.data(), count);
        texts = texts.subspan(count);
        while (!left.empty()) {
            const ssize_t done = ::writev(fd, left.data(), static_cast<int>(left.size()));
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0 || (done == 0 && left.front().iov_len != 0))
                return false;
            written += static_cast<std::uint64_t>(done);
            // Past what was written: whole pieces, then part of one.
            auto rest = static_cast<std::size_t>(done);
            while (!left.empty() && rest >= left.front().iov_len) {
                rest -= left.front().iov_len;
                left = left.subspan(1);
            }
            if (!left.empty()) {
                left.front().iov_base = static_cast<char*>(left.front().iov_base) + rest;
                left.front().iov_len -= rest;
            }
        }
    }
    return true;
}

void TemporaryCubeFile::reserve(std::uint64_t bytes) {
    if (fd < 0 || bytes == 0 || bytes > static_cast<std::uint64_t>(INT64_MAX))
        return;
    if (::fallocate(fd, 0, 0, static_cast<off_t>(bytes)) == 0)
        reserved = bytes;
}

bool TemporaryCubeFile::publish(const std::filesystem::path& target,
                                const std::function<bool()>& commitCheck) {
    if (fd < 0)
        return false;
    // Space reserved beyond the text is given back.
    if (reserved > written && ::ftruncate(fd, static_cast<off_t>(written)) != 0)
        return false;
    return unnamed ? publishUnnamed(target, commitCheck) : publishNamed(target, commitCheck);
}

bool TemporaryCubeFile::publishNamed(const std::filesystem::path& target,
                                     const std::function<bool()>& commitCheck) {
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!closed)
        return false;
    if (commitCheck && !commitCheck())
        return false;
    if (std::rename(tempPath.c_str(), target.c_str()) != 0)
        return false;
    tempPath.clear();
    return true;
}

bool TemporaryCubeFile::publishUnnamed(const std::filesystem::path& target,
                                       const std::function<bool()>& commitCheck) {
    if (commitCheck && !commitCheck())
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Without an old file the new one takes the target's name in one step and never has
    // another. (Closing comes last: on the file systems that have unnamed files, closing reports
    // no write error that the writes did not.)
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno != EEXIST || !nameUnnamed(folderOf(target)))
            return false;
        if (std::rename(tempPath.c_str(), target.c_str()) != 0)
            return false;
        tempPath.clear();
    }
    ::close(fd);
    fd = -1;
    return true;
}

void TemporaryCubeFile::removeStaleBeside(const std::filesystem::path& target) {
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    DIR* entries = ::fdopendir(folder);
    if (entries == nullptr) {
        ::close(folder);
        return;
    }
    const uid_t self = ::geteuid();
    const auto oldest =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - kStaleAge);
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == self && info.st_mtim.tv_sec < oldest)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace zv
