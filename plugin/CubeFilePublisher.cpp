#include "plugin/CubeFilePublisher.h"

#include "common/FileNameLength.h"
#include "common/TemporaryFileName.h"
#include "plugin/CubeWriteError.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr int kCreateAttempts = 100;
// Times a write makes its folders again when another write that made them gave up and removed
// them while this one was about to put its file there.
constexpr int kFolderAttempts = 100;
// Pieces per system call: few are ever handed over at once.
constexpr std::size_t kMostPieces = 16;

// Calls call again while a signal interrupts it: on network file systems a signal interrupts
// calls that a local one always finishes.
template <class Call> int uninterrupted(const Call& call) {
    int result = 0;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

bool usedUp(const std::error_code& failure) {
    return failure == std::errc::no_space_on_device ||
           failure == std::error_code(EDQUOT, std::system_category());
}

// Numbers the temporary files: started from the monotonic clock on first use, so that names
// rarely collide with a previous run's leftovers; each attempt takes the next number.
std::atomic<std::uint64_t>& temporaryCubeSequence() {
    static std::atomic<std::uint64_t> sequence{
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count())};
    return sequence;
}

// Offers take fresh temporary names in folder until it takes one (at most kCreateAttempts): names
// no longer than the folder's file system takes, which on a small one are shorter than the
// clock's numbers would make them. take answers 0 when it took the name, EEXIST when the name is
// taken, else the error that ends the search. Gives the name taken, or empty with errno set.
std::string takeTemporaryName(const fs::path& folder,
                              const std::function<int(const std::string&)>& take) {
    const std::size_t longest = longestFileName(folder.native());
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string candidate =
            (folder / temporaryFileName(temporaryCubeSequence().fetch_add(1), longest)).string();
        const int error = take(candidate);
        if (error == 0)
            return candidate;
        errno = error;
        if (error != EEXIST)
            break;
    }
    return {};
}

// Takes a lock over the whole file without waiting (see CubeFileCalls::lock): 0, or the error.
int lockWhole(const CubeFileCalls& calls, int fd, short kind) {
    return uninterrupted([&] { return calls.lock(fd, kind); }) == 0 ? 0 : errno;
}

bool heldByAnother(int lockError) {
    return lockError == EAGAIN || lockError == EACCES;
}

bool isFolder(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// How far changed lies from now (a stamp of the same clock), before or after it. A file dated
// after now is no more being written than one dated as long before: every write dates it now.
std::chrono::nanoseconds unchangedFor(const timespec& changed, const timespec& now) {
    const auto since = [](const timespec& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    const std::chrono::nanoseconds between = since(now) - since(changed);
    return between < std::chrono::nanoseconds::zero() ? -between : between;
}

// Creates folder and the missing folders above it; made gets those this call created, kept
// outermost first. (Existing folders are no error.)
std::error_code makeFolders(const CubeFileCalls& calls, const fs::path& folder,
                            std::vector<fs::path>& made) {
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat info {};
        if (uninterrupted([&] { return ::stat(at.c_str(), &info); }) == 0) {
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
        if (uninterrupted([&] { return calls.makeFolder(at->c_str(), 0777); }) == 0) {
            // Made once more after another write removed it: still one folder to remove.
            if (std::find(made.begin(), made.end(), *at) == made.end())
                made.push_back(*at);
        } else if (errno != EEXIST) {
            return {errno, std::system_category()};
        }
    }
    // Each folder is inside the shorter ones.
    std::sort(made.begin(), made.end(), [](const fs::path& a, const fs::path& b) {
        return a.native().size() < b.native().size();
    });
    return {};
}

// What a lock refused on a temporary file of ours says, as a lock of this write's own showed.
enum class Refusal {
    held,         // another writer holds it: the file system took this write's own lock
    tellsNothing, // the file system refuses every lock: it refused this write's own
};

// Opens name in dir when it may be a leftover: a regular file of this user, other than ours,
// unchanged for kUnchangedAge. Gives the descriptor, with opened filled, or -1.
int openUnchanged(int dir, const char* name, const struct stat& ours, struct stat& opened) {
    const int file = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return -1;
    // A file changed within the last minute is left without a look at its marks: a writer that
    // made it a moment ago and has not marked it yet never finds it held.
    if (::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        !sameFile(opened, ours) &&
        unchangedFor(opened.st_mtim, ours.st_ctim) >= CubeFilePublisher::kUnchangedAge)
        return file;
    ::close(file);
    return -1;
}

bool unchangedForStaleAge(const struct stat& opened, const struct stat& ours) {
    return unchangedFor(opened.st_mtim, ours.st_ctim) >= CubeFilePublisher::kStaleAge;
}

// Removes name from dir while it is still the file opened: its writer may have renamed it since,
// and another taken the name.
void removeIfStill(int dir, const char* name, const struct stat& opened) {
    struct stat named {};
    if (::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, opened))
        ::unlinkat(dir, name, 0);
}

// Removes the temporary files of ours in folder that no live writer holds: named as
// temporaryFileName names them, regular files of this user, other than ours (the file this write
// has just made there, or unnamed), unchanged for kUnchangedAge and not marked in use; where the
// file system keeps no marks, unchanged for kStaleAge. Errors are ignored.
//
// "Unchanged for" is measured with the file system's own clock: the time since a file was last
// written (its mtime, which every write sets) up to the moment ours was made (its ctime, which
// the file system sets and nobody can). On a network file system both come from the server, so a
// client clock that is off by minutes changes nothing.
//
// Where a refused lock tells nothing (refusal), files go by kStaleAge as where marks fail.
void removeAbandoned(const CubeFileCalls& calls, const fs::path& folder, const struct stat& ours,
                     Refusal refusal) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* entries = ::fdopendir(dir);
    if (entries == nullptr) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryFileName(entry->d_name))
            continue;
        struct stat opened {};
        const int file = openUnchanged(dir, entry->d_name, ours, opened);
        if (file < 0)
            continue;
        // Held while we look.
        const int locked = lockWhole(calls, file, F_RDLCK);
        const bool stale = unchangedForStaleAge(opened, ours);
        if (locked == 0 || (stale && (!heldByAnother(locked) || refusal == Refusal::tellsNothing)))
            removeIfStill(dir, entry->d_name, opened);
        ::close(file);
    }
    ::closedir(entries);
}

} // namespace

CubeFilePublisher::CubeFilePublisher(const CubeFileCalls& calls) : calls_(calls) {}

CubeFilePublisher::~CubeFilePublisher() {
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

bool CubeFilePublisher::fail(int errorNumber) {
    failure_.assign(errorNumber, std::system_category());
    return false;
}

bool CubeFilePublisher::create(const fs::path& target, std::uint64_t expectedBytes) {
    target_ = target;
    folder_ = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Leftovers may be what took the file system's last free file or block: once they are gone,
    // the file is made once more.
    if (!makeFoldersAndOpen() &&
        !(usedUp(failure_) && removeAbandonedWithoutFile() && makeFoldersAndOpen()))
        return false;
    // Leftovers of writes killed before they published go before the disk space is taken: they
    // may be what keeps this write from finding room. A folder made just now has none. The new
    // file's stamp is the file system's clock that their age is measured with.
    struct stat ours {};
    if (madeFolders_.empty() && ::fstat(fd_, &ours) == 0)
        removeAbandoned(calls_, folder_, ours,
                        marksRefused_ ? Refusal::tellsNothing : Refusal::held);
    // A file filled into allocated space is published without the allocation that a rename
    // over the old file would otherwise force (ext4), which costs about as much as writing the
    // text.
    if (expectedBytes > 0 && expectedBytes <= static_cast<std::uint64_t>(INT64_MAX) &&
        uninterrupted([&] { return ::fallocate(fd_, 0, 0, static_cast<off_t>(expectedBytes)); }) ==
            0)
        reserved_ = expectedBytes;
    return true;
}

bool CubeFilePublisher::removeAbandonedWithoutFile() {
    // Where the file could not be made: in the target's folder, or, where that could not be made,
    // in the folder it was to be made in. The innermost folder on the way that this write did not
    // make: those it made hold nothing of others.
    fs::path folder = folder_;
    while (std::find(madeFolders_.begin(), madeFolders_.end(), folder) != madeFolders_.end() ||
           !isFolder(folder)) {
        const fs::path above = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
        if (above == folder)
            return false;
        folder = above;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    // The folder's times, set to now, are the file system's clock, which the file of ours would
    // have given.
    struct stat now {};
    const bool stamped = ::futimens(dir, nullptr) == 0 && ::fstat(dir, &now) == 0;
    // No file of this write's could be made to be marked: a lock on the folder tells whether the
    // file system keeps locks. Nobody else can hold one against it (no folder is open for
    // writing), so a refusal is the file system's. What the leftovers' locks answer cannot tell:
    // live writers may hold every one of them. (A network file system keeps a folder's lock on
    // this machine and grants it; a leftover's lock granted there, maybe unseen by the machine
    // holding it, goes by kUnchangedAge, as after any write's own lock.)
    const Refusal refusal =
        heldByAnother(lockWhole(calls_, dir, F_RDLCK)) ? Refusal::tellsNothing : Refusal::held;
    if (stamped)
        removeAbandoned(calls_, folder, now, refusal);
    ::close(dir);
    return stamped;
}

bool CubeFilePublisher::makeFoldersAndOpen() {
    for (int attempt = 1;; ++attempt) {
        failure_.clear();
        if (target_.has_parent_path())
            failure_ = makeFolders(calls_, folder_, madeFolders_);
        if (!failure_ && openIn(folder_))
            return true;
        // Another write that made the folders gave up and removed them meanwhile.
        if (failure_ != std::errc::no_such_file_or_directory || attempt == kFolderAttempts)
            return false;
    }
}

std::string CubeFilePublisher::openFileLink(int fd) const {
    return calls_.openFiles + std::to_string(fd);
}

bool CubeFilePublisher::openIn(const fs::path& folder) {
    fd_ = uninterrupted(
        [&] { return calls_.open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (fd_ >= 0) {
        struct stat link {};
        if (::lstat(openFileLink(fd_).c_str(), &link) == 0) {
            unnamed_ = true;
            // Marked for the moment it is named to be renamed over an old file. Nobody else can
            // reach the file yet: a refusal is the file system's for every lock.
            marksRefused_ = heldByAnother(lockWhole(calls_, fd_, F_WRLCK));
            return true;
        }
        // The system hides the open files, through which it would be named: a named file.
        ::close(fd_);
        fd_ = -1;
    }
    // No unnamed files here (an older kernel or another file system): a named one.
    tempPath_ = takeTemporaryName(folder, [&](const std::string& candidate) {
        const int fd = uninterrupted([&] {
            return calls_.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd < 0)
            return errno;
        // Once marked, a file still under its name stays ours: a sweep leaves a marked file
        // alone, and looks at marks only of files unchanged for a minute. A file made a moment
        // ago has no other holder, so a refused mark is the file system refusing every lock
        // (some network file systems do): the file goes unmarked, as where marking fails, and
        // this write's sweep goes by age. (Should a sweep hold it all the same, the file system's
        // clock having gone back, and remove it, publishing finds it gone.)
        marksRefused_ = heldByAnother(lockWhole(calls_, fd, F_WRLCK));
        struct stat opened {};
        struct stat named {};
        const int checked = uninterrupted([&] {
                                return calls_.lookAtNewFile(fd, candidate.c_str(), opened, named);
                            }) == 0
                                ? 0
                                : errno;
        if (checked == 0 && !sameFile(opened, named)) {
            // Ours was removed and the name taken again: it is another writer's now.
            ::close(fd);
            return EEXIST;
        }
        if (checked != 0) {
            // Still ours as far as anyone can tell (a look that found no file may be wrong, as a
            // network file system's cache can be): the name goes while the file is marked.
            ::unlink(candidate.c_str());
            ::close(fd);
            return checked == ENOENT ? EEXIST : checked;
        }
        fd_ = fd;
        return 0;
    });
    return tempPath_.empty() ? fail(errno) : true;
}

bool CubeFilePublisher::append(std::span<const std::string_view> texts) {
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

bool CubeFilePublisher::publish(const std::function<bool()>& commitCheck) {
    if (fd_ < 0)
        return fail(EBADF);
    // Space reserved beyond the text is given back.
    if (reserved_ > written_ &&
        uninterrupted([&] { return ::ftruncate(fd_, static_cast<off_t>(written_)); }) != 0)
        return fail(errno);
    // Some file systems (NFS) report write errors only when the file is closed. The second
    // handle keeps the file, and its mark, until it has its name; closing it reports nothing
    // new.
    const int kept = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return fail(errno);
    int closed = calls_.close(fd_) == 0 ? 0 : errno;
    fd_ = kept;
    // Interrupted, closing has let the handle go all the same (it is never closed twice) but may
    // not have said what the file system had to report: the kept handle asks for it.
    if (closed == EINTR)
        closed = uninterrupted([&] { return calls_.sync(fd_); }) == 0 ? 0 : errno;
    if (closed != 0)
        return fail(closed);
    if (commitCheck && !commitCheck()) {
        failure_ = CubeWriteError::commitRefused;
        return false;
    }
    if (unnamed_ ? !linkUnnamed() : !renameToTarget())
        return false;
    tempPath_.clear();
    published_ = true;
    ::close(fd_);
    fd_ = -1;
    return true;
}

bool CubeFilePublisher::renameToTarget() {
    if (uninterrupted([&] { return calls_.rename(tempPath_.c_str(), target_.c_str()); }) == 0)
        return true;
    if (errno != ENOENT)
        return fail(errno);
    // The file is gone from its name, and the name is no longer ours to remove.
    tempPath_.clear();
    failure_ = CubeWriteError::unfinishedFileRemoved;
    return false;
}

bool CubeFilePublisher::linkUnnamed() {
    // Without an old file the new one takes the target's name in one step and never has
    // another.
    const std::string self = openFileLink(fd_);
    for (int attempt = 1;; ++attempt) {
        if (uninterrupted([&] { return calls_.link(self.c_str(), target_.c_str()); }) == 0)
            return true;
        if (errno == EEXIST)
            break;
        if (errno != ENOENT || !target_.has_parent_path() || attempt == kFolderAttempts)
            return fail(errno);
        // Nothing of ours was in the folder: another write that made it gave up and removed it,
        // and may be removing the folders above it as they are made again.
        failure_ = makeFolders(calls_, folder_, madeFolders_);
        if (failure_ && failure_ != std::errc::no_such_file_or_directory)
            return false;
    }
    tempPath_ = takeTemporaryName(folder_, [&](const std::string& candidate) {
        return uninterrupted([&] { return calls_.link(self.c_str(), candidate.c_str()); }) == 0
                   ? 0
                   : errno;
    });
    if (tempPath_.empty())
        return fail(errno);
    return renameToTarget();
}

} // namespace zv
