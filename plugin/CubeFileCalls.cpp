/*
 * Fills the default call set with lambdas over the plain system calls, and keeps one shared
 * instance of it.
 */
#include "plugin/CubeFileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zv {

CubeFileCalls::CubeFileCalls()
    : open([](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }),
      makeFolder([](const char* path, mode_t mode) { return ::mkdir(path, mode); }),
      lock([](int fd, short kind) {
          // Zero l_start and l_len cover the whole file, even as it grows. F_OFD_SETLK ties the
          // lock to the open file description and fails at once instead of waiting.
          struct flock whole {};
          whole.l_type = kind;
          whole.l_whence = SEEK_SET;
          return ::fcntl(fd, F_OFD_SETLK, &whole);
      }),
      lookAtNewFile([](int fd, const char* path, struct stat& opened, struct stat& named) {
          // If either call fails, the result is -1 with that call's errno.
          return ::fstat(fd, &opened) == 0 && ::lstat(path, &named) == 0 ? 0 : -1;
      }),
      close([](int fd) { return ::close(fd); }), sync([](int fd) { return ::fsync(fd); }),
      rename([](const char* from, const char* to) { return std::rename(from, to); }),
      link([](const char* from, const char* to) {
          // AT_SYMLINK_FOLLOW makes a link through an openFiles entry reach the open file itself,
          // not the entry.
          return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
      }),
      openFiles("/proc/self/fd/") {}

const CubeFileCalls& CubeFileCalls::system() {
    // Made once, on first use, even when threads race to reach it.
    static const CubeFileCalls calls;
    return calls;
}

} // namespace zv
