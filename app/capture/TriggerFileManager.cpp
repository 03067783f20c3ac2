#include "app/capture/TriggerFileManager.h"

#include "common/CaptureFiles.h"
#include "common/PrivateTempFolder.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zv {
namespace {

// A value on one line: the plug-in splits the request at line feeds and trims carriage returns.
QString oneLine(QString value) {
    value.replace(u'\n', u' ');
    value.replace(u'\r', u' ');
    return value;
}

bool entryExists(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The whole file, opened without following a symbolic link and only when it is a regular file
// (a planted FIFO would otherwise block the read).
std::optional<QByteArray> readRegularFile(const QString& path) {
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Publishes bytes under path in one step: they are written to a new file beside it, flushed to
// the disk and then renamed over the name, so a reader finds the old entry or the whole new
// file, never part of one. Whatever stood at the name (a symbolic link included) is replaced,
// never written through. On failure nothing new is left behind and the system's reason is
// returned.
std::optional<QString> publishAtomically(const QString& path, const QByteArray& bytes) {
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const auto fail = [&](int error) {
        unlink(temporary.constData());
        return std::optional(qt_error_string(error));
    };

    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            close(fd);
            return fail(error);
        }
        done += written;
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        return fail(error);
    }
    if (close(fd) != 0)
        return fail(errno);
    if (rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return fail(errno);
    return std::nullopt;
}

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    // Stateless, so a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Beside the request; only the application's processes take it, the plug-in never looks.
constexpr std::string_view kCaptureLockFileName = "zelovantis_capture.lock";

} // namespace

TriggerFileManager::FilePath TriggerFileManager::captureLockPath() const {
    return pathOf(kCaptureLockFileName);
}

std::variant<CaptureLock, QString> TriggerFileManager::lockCapture() const {
    const FilePath lockFile = captureLockPath();
    if (!lockFile.ok())
        return lockFile.error;
    return CaptureLock::take(lockFile.path);
}

TriggerFileManager::TriggerFileManager() = default;

TriggerFileManager::TriggerFileManager(QString folder) : m_folder(std::move(folder)) {}

QString TriggerFileManager::buildTriggerString(const TriggerContent& content) {
    QStringList lines;
    lines << QStringLiteral("OUTPUT_PATH=") + oneLine(content.outputPath);
    if (content.lutQuality && *content.lutQuality > 0)
        lines << QStringLiteral("LUT_QUALITY=") + QString::number(*content.lutQuality);
    if (content.lutTitle && !content.lutTitle->isEmpty())
        lines << QStringLiteral("LUT_TITLE=") + oneLine(*content.lutTitle);
    if (content.lutDescription && !content.lutDescription->isEmpty())
        lines << QStringLiteral("LUT_DESCRIPTION=") + oneLine(*content.lutDescription);
    if (content.decimalPrecision && *content.decimalPrecision > 0)
        lines << QStringLiteral("DECIMAL_PRECISION=") + QString::number(*content.decimalPrecision);
    if (content.clampOutput01) {
        lines << QStringLiteral("CLAMP_OUTPUT_01=") +
                     (*content.clampOutput01 ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return lines.join(u'\n');
}

TriggerFileManager::FilePath TriggerFileManager::pathOf(std::string_view fileName) const {
    std::string folder;
    if (m_folder) {
        folder = QFile::encodeName(*m_folder).toStdString();
    } else {
        const TempFolder temp = privateTempFolder();
        if (!temp.ok())
            return {{}, QString::fromStdString(temp.error)};
        folder = temp.path;
    }
    return {QFile::decodeName(QByteArray::fromStdString(joinPath(folder, fileName))), {}};
}

TriggerFileManager::FilePath TriggerFileManager::requestFilePath() const {
    return pathOf(kRequestFileName);
}

TriggerFileManager::FilePath TriggerFileManager::responseFilePath() const {
    return pathOf(kResponseFileName);
}

TriggerFileManager::FileStatus
TriggerFileManager::writeTriggerFile(const TriggerContent& content) const {
    const FilePath request = requestFilePath();
    if (!request.ok())
        return {request.error};
    if (const std::optional<QString> reason =
            publishAtomically(request.path, buildTriggerString(content).toUtf8())) {
        return {
            QStringLiteral("Cannot write the capture request %1: %2").arg(request.path, *reason)};
    }
    return {};
}

TriggerFileManager::WaitClock TriggerFileManager::WaitClock::system() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds pause) {
                std::this_thread::sleep_for(pause);
            }};
}

bool TriggerFileManager::waitForDeletion(double timeoutSeconds) const {
    return waitForDeletion(timeoutSeconds, WaitClock::system());
}

bool TriggerFileManager::waitForDeletion(double timeoutSeconds, const WaitClock& clock) const {
    const auto start = clock.now();
    for (;;) {
        // Written so that a NaN limit ends the wait too.
        const std::chrono::duration<double> elapsed = clock.now() - start;
        if (!(elapsed.count() < timeoutSeconds))
            return false;
        if (!triggerFileExists())
            return true;
        clock.sleep(kDeletionPollInterval);
    }
}

bool TriggerFileManager::triggerFileExists() const {
    const FilePath request = requestFilePath();
    return request.ok() && entryExists(request.path);
}

TriggerFileManager::FileStatus TriggerFileManager::deleteTriggerFile() const {
    const FilePath request = requestFilePath();
    if (!request.ok())
        return {request.error};
    if (!entryExists(request.path))
        return {};
    QFile file(request.path);
    if (!file.remove()) {
        return {QStringLiteral("Cannot remove the capture request %1: %2")
                    .arg(request.path, file.errorString())};
    }
    return {};
}

std::optional<QString> TriggerFileManager::readAndDeleteResponseFile() const {
    const FilePath response = responseFilePath();
    if (!response.ok() || !entryExists(response.path))
        return std::nullopt;
    std::optional<QString> text;
    if (const std::optional<QByteArray> bytes = readRegularFile(response.path))
        text = decodeUtf8(*bytes);
    // Removed whatever it held; QFile::remove unlinks a symbolic link itself, not its target.
    QFile::remove(response.path);
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

} // namespace zv
