// The bundle is loaded by hosts on distributions older than the one it is built on, down to
// glibc 2.28. The C++ runtime linked into it (and our own code) asks the C library for a few
// functions under versions newer than that; the linker sends those references here (see the
// --wrap options beside this file in CMakeLists.txt), where they are answered with functions
// that 2.28 already has. A test reads the versions the bundle needs.

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

int statThroughStatx(int dirfd, const char* path, int flags, struct stat* out) {
    struct statx sx {};
    if (::statx(dirfd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &sx) != 0)
        return -1;
    *out = {};
    out->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out->st_ino = sx.stx_ino;
    out->st_mode = sx.stx_mode;
    out->st_nlink = sx.stx_nlink;
    out->st_uid = sx.stx_uid;
    out->st_gid = sx.stx_gid;
    out->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    out->st_size = static_cast<off_t>(sx.stx_size);
    out->st_blksize = static_cast<blksize_t>(sx.stx_blksize);
    out->st_blocks = static_cast<blkcnt_t>(sx.stx_blocks);
    out->st_atim = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    out->st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    out->st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
    return 0;
}

} // namespace

extern "C" {

// pthread_once under the version every glibc has had since the first x86-64 release.
int zvPthreadOnceBase(pthread_once_t* once, void (*init)());
__asm__(".symver zvPthreadOnceBase, pthread_once@GLIBC_2.2.5");

// The thread functions the C++ runtime's std::thread and thread-local keys use, under the
// versions every glibc has had since the first x86-64 release (2.34 moved them into libc under a
// new version).
int zvPthreadCreateBase(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
__asm__(".symver zvPthreadCreateBase, pthread_create@GLIBC_2.2.5");
int zvPthreadJoinBase(pthread_t, void**);
__asm__(".symver zvPthreadJoinBase, pthread_join@GLIBC_2.2.5");
int zvPthreadDetachBase(pthread_t);
__asm__(".symver zvPthreadDetachBase, pthread_detach@GLIBC_2.2.5");
int zvPthreadKeyCreateBase(pthread_key_t*, void (*)(void*));
__asm__(".symver zvPthreadKeyCreateBase, pthread_key_create@GLIBC_2.2.5");
int zvPthreadKeyDeleteBase(pthread_key_t);
__asm__(".symver zvPthreadKeyDeleteBase, pthread_key_delete@GLIBC_2.2.5");
void* zvPthreadGetspecificBase(pthread_key_t);
__asm__(".symver zvPthreadGetspecificBase, pthread_getspecific@GLIBC_2.2.5");
int zvPthreadSetspecificBase(pthread_key_t, const void*);
__asm__(".symver zvPthreadSetspecificBase, pthread_setspecific@GLIBC_2.2.5");

__attribute__((visibility("hidden"))) int __wrap_pthread_create(pthread_t* thread,
                                                                const pthread_attr_t* attr,
                                                                void* (*start)(void*), void* arg) {
    return zvPthreadCreateBase(thread, attr, start, arg);
}

__attribute__((visibility("hidden"))) int __wrap_pthread_join(pthread_t thread, void** result) {
    return zvPthreadJoinBase(thread, result);
}

__attribute__((visibility("hidden"))) int __wrap_pthread_detach(pthread_t thread) {
    return zvPthreadDetachBase(thread);
}

__attribute__((visibility("hidden"))) int __wrap_pthread_key_create(pthread_key_t* key,
                                                                    void (*destructor)(void*)) {
    return zvPthreadKeyCreateBase(key, destructor);
}

__attribute__((visibility("hidden"))) int __wrap_pthread_key_delete(pthread_key_t key) {
    return zvPthreadKeyDeleteBase(key);
}

__attribute__((visibility("hidden"))) void* __wrap_pthread_getspecific(pthread_key_t key) {
    return zvPthreadGetspecificBase(key);
}

__attribute__((visibility("hidden"))) int __wrap_pthread_setspecific(pthread_key_t key,
                                                                     const void* value) {
    return zvPthreadSetspecificBase(key, value);
}

__attribute__((visibility("hidden"))) int __wrap_stat(const char* path, struct stat* out) {
    return statThroughStatx(AT_FDCWD, path, 0, out);
}

__attribute__((visibility("hidden"))) int __wrap_lstat(const char* path, struct stat* out) {
    return statThroughStatx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, out);
}

__attribute__((visibility("hidden"))) int __wrap_fstat(int fd, struct stat* out) {
    return statThroughStatx(fd, "", AT_EMPTY_PATH, out);
}

__attribute__((visibility("hidden"))) int __wrap_fstat64(int fd, struct stat* out) {
    return statThroughStatx(fd, "", AT_EMPTY_PATH, out);
}

__attribute__((visibility("hidden"))) int __wrap_fstatat(int dirfd, const char* path,
                                                         struct stat* out, int flags) {
    return statThroughStatx(dirfd, path, flags, out);
}

__attribute__((visibility("hidden"))) int __wrap_pthread_once(pthread_once_t* once,
                                                              void (*init)()) {
    return zvPthreadOnceBase(once, init);
}

// The runtime's hint that no second thread exists yet. Hosts render on many threads, so the
// answer is always "not single-threaded", which only skips a fast path.
__attribute__((visibility("hidden"))) char __wrap___libc_single_threaded = 0;

// Random words for std::random_device, from the kernel.
__attribute__((visibility("hidden"))) unsigned int __wrap_arc4random() {
    unsigned int value = 0;
    std::size_t done = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    while (done < sizeof value) {
        const ssize_t n = ::getrandom(bytes + done, sizeof value - done, 0);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    return value;
}

} // extern "C"
