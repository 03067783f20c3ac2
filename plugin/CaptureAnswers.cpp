#include "plugin/CaptureAnswers.h"

#include "common/CaptureFiles.h"
#include "common/PrivateTempFolder.h"
#include "plugin/CaptureRequestId.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zv {
namespace {

// Opening a planted symbolic link fails instead of writing through it.
int openForAnswer(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

} // namespace

bool writeCaptureResult(const std::string& directory, const std::string& id, bool success,
                        const std::string& message, const std::string& outputPath) {
    if (!isCaptureRequestId(id))
        return false;
    const std::string finalPath = joinPath(directory, resultFileName(id));
    const std::string writingPath =
        joinPath(directory, std::string(kResultFilePrefix) + id + ".writing");

    const int fd = openForAnswer(writingPath);
    if (fd < 0)
        return false;
    const std::string text = "REQUEST_ID=" + id + "\nSTATUS=" + (success ? "success" : "error") +
                             "\nMESSAGE=" + oneLine(message) +
                             "\nOUTPUT_PATH=" + oneLine(outputPath) + "\n";
    const bool written = writeAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(writingPath.c_str(), finalPath.c_str()) == 0)
        return true;
    ::unlink(writingPath.c_str());
    return false;
}

void writeWarningFile(const std::string& directory, const std::string& message) {
    const int fd = openForAnswer(joinPath(directory, kResponseFileName));
    if (fd < 0)
        return;
    writeAll(fd, message);
    ::close(fd);
}

void writeWarningFile(const std::string& message) {
    const TempFolder folder = privateTempFolder();
    if (folder.ok())
        writeWarningFile(folder.path, message);
}

} // namespace zv
