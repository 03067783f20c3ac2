/*
 * Writes the two answer files of a capture into the open private folder: a result file, built
 * under a temporary name and renamed into place, and a plain warning file. Both go through one
 * opener and one loop that writes every byte.
 */
#include "plugin/CaptureAnswers.h"

#include "common/CaptureFiles.h"
#include "common/PrivateTempFolder.h"
#include "plugin/CaptureRequestId.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zv {
namespace {

// Opening a planted symbolic link fails instead of writing through it.
int openForAnswer(const TempFolder& folder, const std::string& name) {
    return folder.openFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

// Loops because write may store fewer bytes than asked. EINTR retries; an error, or a write of
// zero bytes with bytes still left, ends with false, so a full disk cannot spin the loop forever.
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

// Keeps each value on its own KEY= line: a message "a\r\nb" becomes "a  b", so a reader splitting
// on line feeds still finds four lines.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

} // namespace

bool writeCaptureResult(const TempFolder& folder, const std::string& id, bool success,
                        const std::string& message, const std::string& outputPath) {
    // The id becomes part of both file names, so it is checked first and may hold only hex digits
    // and dashes.
    if (!isCaptureRequestId(id) || !folder.ok())
        return false;
    const std::string finalName = resultFileName(id);
    const std::string writingName = std::string(kResultFilePrefix) + id + ".writing";

    const int fd = openForAnswer(folder, writingName);
    if (fd < 0)
        return false;
    const std::string text = "REQUEST_ID=" + id + "\nSTATUS=" + (success ? "success" : "error") +
                             "\nMESSAGE=" + oneLine(message) +
                             "\nOUTPUT_PATH=" + oneLine(outputPath) + "\n";
    const bool written = writeAll(fd, text);
    // Closing is checked as well, since a write error may only be reported then. The descriptor is
    // closed even when writing failed.
    const bool closed = ::close(fd) == 0;
    if (written && closed && folder.renameFile(writingName, finalName))
        return true;
    folder.removeFile(writingName);
    return false;
}

void writeWarningFile(const TempFolder& folder, const std::string& message) {
    const int fd = openForAnswer(folder, std::string(kResponseFileName));
    if (fd < 0)
        return;
    writeAll(fd, message);
    ::close(fd);
}

} // namespace zv
