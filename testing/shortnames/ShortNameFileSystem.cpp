/*
 * Serves a backing folder through FUSE, passing each operation to the matching system call on the
 * backing path, or on the descriptor kept in the open file, and refusing any name component longer
 * than the limit. mount builds the session from the operations table with a Limits record as
 * private data, which each callback reads back through fuse_get_context, then runs fuse_loop on a
 * thread of its own. Kernel caching is switched off at init so each lookup reaches the backing
 * folder. The destructor unmounts before joining that thread and only then releases the session.
 */
#include "testing/shortnames/ShortNameFileSystem.h"

// The operations as libfuse 3.1 and later call them, with the open file where there is one.
#define FUSE_USE_VERSION 31
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zv::test {
namespace {

// The session's private data: the backing folder's path, put before every FUSE path, and the
// longest name in bytes.
struct Limits {
    std::string backing;
    std::size_t longestName = 0;
};

// Valid only inside a callback, where the context carries the pointer given to fuse_new and kept
// by startServing.
const Limits& limits() {
    return *static_cast<const Limits*>(fuse_get_context()->private_data);
}

// FUSE paths begin with '/', so for a backing of /tmp/b the path /x/y becomes /tmp/b/x/y.
std::string backed(const char* path) {
    return limits().backing + path;
}

// Whether every name on the path keeps to the limit: a longer one is refused wherever it comes,
// looked up or made.
bool namesFit(const char* path) {
    // Walks the components between slashes; the leading slash gives an empty first one, which
    // always fits. E.g. with a limit of 8, "/abc/longer-name" gives "", "abc", then the 11-byte
    // "longer-name", which fails.
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        if (name.size() > limits().longestName)
            return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return true;
}

// Turns a zero-or-negative system call result into FUSE's convention: 0, or the negated errno.
int answer(int result) {
    return result < 0 ? -errno : 0;
}

// Stats the open descriptor when FUSE passes one; otherwise lstat, so a symbolic link is reported
// as itself rather than followed.
int getAttributes(const char* path, struct stat* info, fuse_file_info* file) {
    if (!namesFit(path))
        return -ENAMETOOLONG;
    if (file)
        return answer(::fstat(static_cast<int>(file->fh), info));
    return answer(::lstat(backed(path).c_str(), info));
}

// Ignores the offset and lists every entry in one pass, stopping early if fill reports the buffer
// full; each entry carries only its inode and type, which use_ino lets through.
int readFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    DIR* folder = ::opendir(backed(path).c_str());
    if (!folder)
        return -errno;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat info {};
        info.st_ino = entry->d_ino;
        // DTTOIF turns the dirent type into the file-type bits of st_mode.
        info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &info, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    ::closedir(folder);
    return 0;
}

int makeFolder(const char* path, mode_t mode) {
    if (!namesFit(path))
        return -ENAMETOOLONG;
    return answer(::mkdir(backed(path).c_str(), mode));
}

int removeFolder(const char* path) {
    return answer(::rmdir(backed(path).c_str()));
}

int removeFile(const char* path) {
    return answer(::unlink(backed(path).c_str()));
}

// Only the destination is checked; flags such as RENAME_NOREPLACE go straight to renameat2.
int renameEntry(const char* from, const char* to, unsigned int flags) {
    if (!namesFit(to))
        return -ENAMETOOLONG;
    return answer(::renameat2(AT_FDCWD, backed(from).c_str(), AT_FDCWD, backed(to).c_str(), flags));
}

// Only the new link's name is checked.
int linkEntry(const char* from, const char* to) {
    if (!namesFit(to))
        return -ENAMETOOLONG;
    return answer(::link(backed(from).c_str(), backed(to).c_str()));
}

int changeMode(const char* path, mode_t mode, fuse_file_info*) {
    return answer(::chmod(backed(path).c_str(), mode));
}

int truncateFile(const char* path, off_t size, fuse_file_info* file) {
    if (file)
        return answer(::ftruncate(static_cast<int>(file->fh), size));
    return answer(::truncate(backed(path).c_str(), size));
}

// AT_SYMLINK_NOFOLLOW sets the times of a link itself rather than of its target.
int setTimes(const char* path, const timespec times[2], fuse_file_info* file) {
    if (file)
        return answer(::futimens(static_cast<int>(file->fh), times));
    return answer(::utimensat(AT_FDCWD, backed(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

// Shared by create and open; the descriptor stored in fh is where read, write, flush, fsync,
// fallocate and release find it. O_CLOEXEC keeps it out of any program this process starts.
int openFile(const char* path, const std::string& backingPath, int flags, mode_t mode,
             fuse_file_info* file) {
    if (!namesFit(path))
        return -ENAMETOOLONG;
    const int fd = ::open(backingPath.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    file->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int createFile(const char* path, mode_t mode, fuse_file_info* file) {
    return openFile(path, backed(path), file->flags, mode, file);
}

// A mode of 0 matters only if the flags create a file.
int openExisting(const char* path, fuse_file_info* file) {
    return openFile(path, backed(path), file->flags, 0, file);
}

// The byte count can be short at end of file; errors come back as negated errno.
int readFile(const char*, char* buffer, std::size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t done = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    return done < 0 ? -errno : static_cast<int>(done);
}

int writeFile(const char*, const char* buffer, std::size_t size, off_t offset,
              fuse_file_info* file) {
    const ssize_t done = ::pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return done < 0 ? -errno : static_cast<int>(done);
}

// Reports the backing file system's figures but its own name limit, so statfs and pathconf callers
// see the short limit.
int fileSystemFacts(const char* path, struct statvfs* facts) {
    if (::statvfs(backed(path).c_str(), facts) != 0)
        return -errno;
    facts->f_namemax = limits().longestName;
    return 0;
}

// Closing a duplicate keeps fh itself open, since flush can come on each close before the single
// release.
int flushFile(const char*, fuse_file_info* file) {
    // What closing reports, as the backing file system would on the last close.
    return answer(::close(::dup(static_cast<int>(file->fh))));
}

// The last reference is gone here, so fh itself is closed; its result is not reported.
int releaseFile(const char*, fuse_file_info* file) {
    ::close(static_cast<int>(file->fh));
    return 0;
}

int syncFile(const char*, int, fuse_file_info* file) {
    return answer(::fsync(static_cast<int>(file->fh)));
}

// mode passes straight through, so fallocate flags such as punching holes reach the backing file.
int allocateSpace(const char*, int mode, off_t offset, off_t length, fuse_file_info* file) {
    return answer(::fallocate(static_cast<int>(file->fh), mode, offset, length));
}

void* startServing(fuse_conn_info*, fuse_config* config) {
    // Every look goes to the backing folder: nothing the kernel keeps answers for it.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // The kernel sees the backing inode numbers from stat and readdir instead of ones FUSE makes
    // up.
    config->use_ino = 1;
    // Returning the pointer keeps it as the private data for later callbacks.
    return fuse_get_context()->private_data;
}

// Operations left unset, such as symlink and readlink, are answered by libfuse with ENOSYS.
fuse_operations operations() {
    fuse_operations ops{};
    ops.getattr = getAttributes;
    ops.mkdir = makeFolder;
    ops.unlink = removeFile;
    ops.rmdir = removeFolder;
    ops.rename = renameEntry;
    ops.link = linkEntry;
    ops.chmod = changeMode;
    ops.truncate = truncateFile;
    ops.open = openExisting;
    ops.read = readFile;
    ops.write = writeFile;
    ops.statfs = fileSystemFacts;
    ops.flush = flushFile;
    ops.release = releaseFile;
    ops.fsync = syncFile;
    ops.readdir = readFolder;
    ops.init = startServing;
    ops.create = createFile;
    ops.utimens = setTimes;
    ops.fallocate = allocateSpace;
    return ops;
}

} // namespace

// Held on the heap behind the handle, so the Limits address given to fuse_new stays put while
// served moves between owners.
struct ShortNameFileSystem::Served {
    Limits limits;
    std::string mountPoint;
    fuse* session = nullptr;
    std::thread loop;
};

ShortNameFileSystem::ShortNameFileSystem(std::unique_ptr<Served> served)
    : m_served(std::move(served)) {}

ShortNameFileSystem::~ShortNameFileSystem() {
    // Unmounting ends the loop: the kernel ends the connection it reads. Only then does libfuse
    // let go of the connection (closing it under the loop would race with the loop's replies).
    ::umount2(m_served->mountPoint.c_str(), 0);
    m_served->loop.join();
    fuse_unmount(m_served->session);
    fuse_destroy(m_served->session);
}

std::unique_ptr<ShortNameFileSystem>
ShortNameFileSystem::mount(const std::filesystem::path& backing,
                           const std::filesystem::path& mountPoint, std::size_t longestName,
                           std::string& error) {
    auto served = std::make_unique<Served>();
    served->limits = {backing.string(), longestName};
    served->mountPoint = mountPoint.string();
    // Argument words for fuse_new: a program name, then an fsname that mount tables show as the
    // source.
    std::vector<std::string> words = {"zv-short-names", "-o", "fsname=zv-short-names"};
    // pointers borrows the words' buffers, so words must outlive args until fuse_opt_free_args.
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(pointers.size()), pointers.data());
    const fuse_operations ops = operations();
    // This Limits pointer is what fuse_get_context hands every callback.
    served->session = fuse_new(&args, &ops, sizeof ops, &served->limits);
    fuse_opt_free_args(&args);
    if (!served->session) {
        error = "fuse_new failed";
        return nullptr;
    }
    // On failure the session is destroyed here, since no handle exists yet whose destructor would
    // do it.
    if (fuse_mount(served->session, mountPoint.c_str()) != 0) {
        error = "FUSE could not mount " + mountPoint.string();
        fuse_destroy(served->session);
        return nullptr;
    }
    fuse* session = served->session;
    // The thread captures the session pointer, not served, which is moved into the handle on the
    // next line.
    served->loop = std::thread([session] { fuse_loop(session); });
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<ShortNameFileSystem>(new ShortNameFileSystem(std::move(served)));
}

} // namespace zv::test
