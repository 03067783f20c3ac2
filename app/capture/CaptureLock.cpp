#include "app/capture/CaptureLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

QString cannotOpen(const QString& path, int error) {
    return QStringLiteral("Cannot open the capture lock %1: %2").arg(path, qt_error_string(error));
}

// What a file of this kind is called for the user; empty for a regular file.
QString kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (!S_ISREG(mode))
        return QStringLiteral("not a regular file");
    return {};
}

QString notOurLockFile(const QString& path, const QString& kind) {
    return QStringLiteral("The capture lock %1 is %2, not the lock file - remove it, then capture "
                          "again")
        .arg(path, kind);
}

// Why the lock file could not be opened: what stands at the path when it is not a regular file
// (a link is never followed, so the system says only "Too many levels of symbolic links"),
// otherwise the system's reason.
QString openFailure(const QString& path, const QByteArray& encoded, int error) {
    struct stat st {};
    if (lstat(encoded.constData(), &st) == 0) {
        const QString kind = kindOf(st.st_mode);
        if (!kind.isEmpty())
            return notOurLockFile(path, kind);
    }
    return cannotOpen(path, error);
}

} // namespace

std::variant<CaptureLock, QString> CaptureLock::take(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    // Not blocking on a pipe planted at the name.
    const int fd =
        open(encoded.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return openFailure(path, encoded, errno);
    CaptureLock lock(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return cannotOpen(path, errno);
    if (const QString kind = kindOf(st.st_mode); !kind.isEmpty())
        return notOurLockFile(path, kind);
    // Per open file, so two captures of one process exclude each other as two processes do.
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno == EWOULDBLOCK)
            return anotherCaptureRunning();
        return QStringLiteral("Cannot lock the capture lock %1: %2")
            .arg(path, qt_error_string(errno));
    }
    return lock;
}

QString CaptureLock::anotherCaptureRunning() {
    return QStringLiteral(
        "Another capture is running - wait until it has finished, then capture again");
}

CaptureLock& CaptureLock::operator=(CaptureLock&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0)
            close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

CaptureLock::~CaptureLock() {
    if (m_descriptor >= 0)
        close(m_descriptor); // releases the lock
}

} // namespace zv
