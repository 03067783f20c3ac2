/*
 * Takes a stamp of one directory entry with lstat; any failed call gives the default stamp, so
 * every missing path compares equal to every other.
 */
#include "app/capture/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace zv {
namespace {

// Seconds and nanoseconds as one count: 2 s and 5 ns give 2000000005.
long long nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

} // namespace

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.m_exists = true;
    stamp.m_device = st.st_dev;
    stamp.m_inode = st.st_ino;
    stamp.m_size = st.st_size;
#ifdef __APPLE__
    stamp.m_modifiedNs = nanoseconds(st.st_mtimespec);
    stamp.m_changedNs = nanoseconds(st.st_ctimespec);
#else
    stamp.m_modifiedNs = nanoseconds(st.st_mtim);
    stamp.m_changedNs = nanoseconds(st.st_ctim);
#endif
    return stamp;
}

} // namespace zv
