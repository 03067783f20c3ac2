#include "plugin/TemporaryCubeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr int kCreateAttempts = 100;
// Pieces per system call: few are ever handed over at once.
constexpr std::size_t kMostPieces = 16;

constexpr const char* kOpenFiles = "/proc/self/fd/";
constexpr const char* kNoOpenFiles = "/zelovantis-hidden-proc/self/fd/";
std::atomic<const char*> openFiles{kOpenFiles};
std::atomic<int> closeFailure{0};

// The name under which the system shows fd, through which an unnamed file is given a name.
std::string openFileLink(int fd) {
    return openFiles.load(std::memory_order_relaxed) + std::to_string(fd);
}

// ".zelovantis-" + decimal digits + ".tmp", as takeTemporaryName forms them.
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

// Offers take fresh temporary names in folder until it takes one (at most kCreateAttempts).
// take answers 0 when it took the name, EEXIST when the name is taken, else the error that ends
// the search. Gives the name taken, or empty with errno set.
std::string takeTemporaryName(const fs::path& folder,
                              const std::function<int(const std::string&)>& take) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::uint64_t n = temporaryCubeSequence().fetch_add(1);
        const std::string candidate =
            (folder / (".zelovantis-" + std::to_string(n) + ".tmp")).string();
        const int error = take(candidate);
        if (error == 0)
            return candidate;
        errno = error;
        if (error != EEXIST)
            break;
    }
    return {};
}

// Takes a lock over the whole file without waiting: a write lock marks a writer's file as in
// use, a read lock is the sweep's. The lock belongs to the open file, not to the process, so
// threads of one process see each other's as other processes do. 0, or the error.
int lockWhole(int fd, short kind) {
    struct flock lock {};
    lock.l_type = kind;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool heldByAnother(int lockError) {
    return lockError == EAGAIN || lockError == EACCES;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates folder and the missing folders above it; made gets those this call created,
// outermost first. (Existing folders are no error.)
std::error_code makeFolders(const fs::path& folder, std::vector<fs::path>& made) {
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat info {};
        if (::stat(at.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return std::make_error_code(std::errc::not_a_directory);
            break;
        }
        if (errno != ENOENT)
            return {errno, std::system_category()};
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (::mkdir(at->c_str(), 0777) == 0)
            made.push_back(*at);
        else if (errno != EEXIST)
            return {errno, std::system_category()};
    }
    return {};
}

// Removes the temporary files of ours in folder that no live writer holds: named as
// takeTemporaryName names them, regular files of this user, not marked in use. Where the file
// system keeps no marks, those unchanged for kStaleAge instead. Errors are ignored.
void removeAbandoned(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* entries = ::fdopendir(dir);
    if (entries == nullptr) {
        ::close(dir);
        return;
    }
    const uid_t self = ::geteuid();
    const auto oldest = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() -
                                                             TemporaryCubeFile::kStaleAge);
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const int file =
            ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat opened {};
        if (::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == self) {
            // Held while we look: a writer that made the file a moment ago and has not marked
            // it yet finds it held and takes another name.
            const int locked = lockWhole(file, F_RDLCK);
            const bool abandoned =
                locked == 0 || (!heldByAnother(locked) && opened.st_mtim.tv_sec < oldest);
            // Still the file looked at: its writer may have renamed it since, and another taken
            // the name.
            struct stat named {};
            if (abandoned && ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameFile(named, opened))
                ::unlinkat(dir, entry->d_name, 0);
        }
        ::close(file);
    }
    ::closedir(entries);
}

} // namespace

std::atomic<std::uint64_t>& temporaryCubeSequence() {
    static std::atomic<std::uint64_t> sequence{
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count())};
    return sequence;
}

void hideOpenFilesForTesting(bool hidden) {
    openFiles.store(hidden ? kNoOpenFiles : kOpenFiles, std::memory_order_relaxed);
}

void failClosingForTesting(int errorNumber) {
    closeFailure.store(errorNumber, std::memory_order_relaxed);
}

TemporaryCubeFile::~TemporaryCubeFile() {
    // The name goes while the file is still marked, so that it is never another writer's.
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
    if (!published_) {
        // Innermost first; a folder that another write has put something into meanwhile stays.
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
            ::rmdir(folder->c_str());
    }
}

bool TemporaryCubeFile::fail(int errorNumber) {
    failure_.assign(errorNumber, std::system_category());
    return false;
}

bool TemporaryCubeFile::create(const fs::path& target, std::uint64_t expectedBytes) {
    target_ = target;
    folder_ = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (target.has_parent_path()) {
        failure_ = makeFolders(folder_, madeFolders_);
        if (failure_)
            return false;
    }
    // Leftovers of writes killed before they published go first: they may be what keeps this
    // one from finding room. A folder made just now has none.
    if (madeFolders_.empty())
        removeAbandoned(folder_);
    if (!openIn(folder_))
        return false;
    // A file filled into allocated space is published without the allocation that a rename
    // over the old file would otherwise force (ext4), which costs about as much as writing the
    // text.
    if (expectedBytes > 0 && expectedBytes <= static_cast<std::uint64_t>(INT64_MAX) &&
        ::fallocate(fd_, 0, 0, static_cast<off_t>(expectedBytes)) == 0)
        reserved_ = expectedBytes;
    return true;
}

bool TemporaryCubeFile::openIn(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        struct stat link {};
        if (::lstat(openFileLink(fd_).c_str(), &link) == 0) {
            unnamed_ = true;
            // Marked for the moment it is named to be renamed over an old file.
            lockWhole(fd_, F_WRLCK);
            return true;
        }
        // The system hides the open files, through which it would be named: a named file.
        ::close(fd_);
        fd_ = -1;
    }
    // No unnamed files here (an older kernel or another file system): a named one.
    tempPath_ = takeTemporaryName(folder, [&](const std::string& candidate) {
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        // A sweep may have found the new file before it was marked: then it holds it, or has
        // removed it already. Once marked, a file still under its name stays ours. (Where the
        // file system keeps no marks, the sweep goes by age.)
        struct stat opened {};
        struct stat named {};
        if (heldByAnother(lockWhole(fd, F_WRLCK)) || ::fstat(fd, &opened) != 0 ||
            ::lstat(candidate.c_str(), &named) != 0 || !sameFile(opened, named)) {
            ::close(fd);
            return EEXIST;
        }
        fd_ = fd;
        return 0;
    });
    return tempPath_.empty() ? fail(errno) : true;
}

bool TemporaryCubeFile::append(std::span<const std::string_view> texts) {
    if (fd_ < 0)
        return fail(EBADF);
    // Straight to the file: the pieces are large, a stream's buffer would only split them.
    std::array<iovec, kMostPieces> pieces{};
    while (!texts.empty()) {
        std::size_t count = 0;
        for (; count < texts.size() && count < pieces.size(); ++count)
            pieces[count] = {const_cast<char*>(texts[count].data()), texts[count].size()};
        std::span<iovec> left(pieces.data(), count);
        texts = texts.subspan(count);
        while (!left.empty()) {
            const ssize_t done = ::writev(fd_, left.data(), static_cast<int>(left.size()));
            if (done < 0 && errno == EINTR)
                continue;
            if (done < 0)
                return fail(errno);
            if (done == 0 && left.front().iov_len != 0)
                return fail(EIO);
            written_ += static_cast<std::uint64_t>(done);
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

bool TemporaryCubeFile::publish(const std::function<bool()>& commitCheck) {
    if (fd_ < 0)
        return fail(EBADF);
    // Space reserved beyond the text is given back.
    if (reserved_ > written_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0)
        return fail(errno);
    // Some file systems (NFS) report write errors only when the file is closed. The second
    // handle keeps the file, and its mark, until it has its name; closing it reports nothing
    // new.
    const int kept = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return fail(errno);
    const int closed = ::close(fd_) == 0 ? 0 : errno;
    fd_ = kept;
    if (const int failing = closeFailure.load(std::memory_order_relaxed); failing != 0)
        return fail(failing);
    if (closed != 0)
        return fail(closed);
    if (commitCheck && !commitCheck()) {
        failure_ = std::make_error_code(std::errc::operation_canceled);
        return false;
    }
    if (unnamed_) {
        if (!linkUnnamed())
            return false;
    } else if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        return fail(errno);
    }
    tempPath_.clear();
    published_ = true;
    ::close(fd_);
    fd_ = -1;
    return true;
}

bool TemporaryCubeFile::linkUnnamed() {
    // Without an old file the new one takes the target's name in one step and never has
    // another.
    const std::string self = openFileLink(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return fail(errno);
    tempPath_ = takeTemporaryName(folder_, [&](const std::string& candidate) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    });
    if (tempPath_.empty())
        return fail(errno);
    return std::rename(tempPath_.c_str(), target_.c_str()) == 0 ? true : fail(errno);
}

} // namespace zv
