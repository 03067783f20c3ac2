#include "app/capture/CaptureLock.h"

#include "QtPrinters.h"
#include "app/capture/TriggerFileManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using zv::CaptureLock;
using zv::TriggerFileManager;

namespace {

std::optional<QString> errorOf(const std::variant<CaptureLock, QString>& taken) {
    if (const QString* error = std::get_if<QString>(&taken))
        return *error;
    return std::nullopt;
}

// A socket file bound at path, left behind as a crashed server leaves one.
bool bindSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    if (fd < 0 || encoded.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

} // namespace

// One capture at a time, per open file: a second take fails with its own words until the first
// lock is gone, in this process as in another.
TEST(CaptureLock, HeldUntilReleased) {
    QTemporaryDir dir;
    const TriggerFileManager files(dir.path());
    std::variant<CaptureLock, QString> first = files.lockCapture();
    ASSERT_EQ(errorOf(first), std::nullopt);
    EXPECT_EQ(errorOf(files.lockCapture()), CaptureLock::anotherCaptureRunning());
    CaptureLock moved = std::move(std::get<CaptureLock>(first));
    EXPECT_EQ(errorOf(files.lockCapture()), CaptureLock::anotherCaptureRunning());
    first = QString();
    EXPECT_EQ(errorOf(files.lockCapture()), CaptureLock::anotherCaptureRunning())
        << "the moved-from value holds nothing to release";
    { const CaptureLock released = std::move(moved); }
    EXPECT_EQ(errorOf(files.lockCapture()), std::nullopt);
    EXPECT_TRUE(QFileInfo(dir.filePath("zelovantis_capture.lock")).isFile());
}

// Something other than our lock file at the lock's path is named, with what to do, and is left
// as it is: a link is never followed, a pipe never blocks.
TEST(CaptureLock, WhatStandsAtThePathIsNamed) {
    struct Case {
        const char* kind;
        std::function<bool(const QString& path, const QDir& dir)> plant;
    };
    const Case cases[] = {
        {"a symbolic link",
         [](const QString& path, const QDir& dir) {
             return QFile(dir.filePath("target")).open(QIODevice::WriteOnly) &&
                    QFile::link(dir.filePath("target"), path);
         }},
        {"a symbolic link",
         [](const QString& path, const QDir& dir) {
             return QFile::link(dir.filePath("nowhere"), path);
         }},
        {"a folder",
         [](const QString& path, const QDir&) {
             return QDir().mkdir(path);
         }},
        {"a named pipe",
         [](const QString& path, const QDir&) {
             return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"a socket",
         [](const QString& path, const QDir&) {
             return bindSocket(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("zelovantis_capture.lock");
        ASSERT_TRUE(c.plant(path, QDir(dir.path())));
        struct stat before {};
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &before), 0);

        const std::optional<QString> error = errorOf(TriggerFileManager(dir.path()).lockCapture());

        EXPECT_EQ(error, std::optional(
                             QStringLiteral("The capture lock %1 is %2, not the lock file - remove "
                                            "it, then capture again")
                                 .arg(path, QString::fromLatin1(c.kind))));
        struct stat after {};
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

// Where nothing is planted, the system's own reason is given.
TEST(CaptureLock, AMissingFolderGivesTheSystemsReason) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("gone");
    EXPECT_EQ(errorOf(TriggerFileManager(folder).lockCapture()),
              std::optional(QStringLiteral("Cannot open the capture lock "
                                           "%1/zelovantis_capture.lock: No such file or directory")
                                .arg(folder)));
}
