#pragma once

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Internal to the .cube writer: the file system calls of CubeFilePublisher whose answers depend on
// the file system and the machine (network file systems, the locks other machines see, what the
// system shows of a process's open files). Each answers as the system call it stands for: 0 or a
// descriptor, or -1 with errno set. A default-made value holds the system's own calls; a test
// replaces some of them to answer as another file system or machine would.
namespace zv {

struct CubeFileCalls {
    CubeFileCalls();

    // The system's own calls, shared.
    static const CubeFileCalls& system();

    // open(2).
    std::function<int(const char* path, int flags, mode_t mode)> open;
    // mkdir(2).
    std::function<int(const char* path, mode_t mode)> makeFolder;
    // A lock over the whole file, taken without waiting (kind F_WRLCK or F_RDLCK): a write lock
    // marks a writer's file as in use, a read lock is the sweep's. The lock belongs to the open
    // file, not to the process, so threads of one process see each other's as other processes do.
    std::function<int(int fd, short kind)> lock;
    // The look at a file just created under path: fstat of fd into opened, lstat of path into
    // named.
    std::function<int(int fd, const char* path, struct stat& opened, struct stat& named)>
        lookAtNewFile;
    // close(2) of the written file.
    std::function<int(int fd)> close;
    // fsync(2) of the written file, through the handle kept when closing was interrupted.
    std::function<int(int fd)> sync;
    // rename(2).
    std::function<int(const char* from, const char* to)> rename;
    // link(2) that follows a symbolic link at from (linkat with AT_SYMLINK_FOLLOW).
    std::function<int(const char* from, const char* to)> link;
    // Where the system shows the process's open files: this followed by a descriptor names the
    // file, through which an unnamed file is given a name.
    std::string openFiles;
};

} // namespace zv
