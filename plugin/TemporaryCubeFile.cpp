#include "plugin/TemporaryCubeFile.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace zv {
namespace {

constexpr int kCreateAttempts = 100;

} // namespace

std::atomic<std::uint64_t>& temporaryCubeSequence() {
    static std::atomic<std::uint64_t> sequence{
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count())};
    return sequence;
}

TemporaryCubeFile::~TemporaryCubeFile() {
    if (stream != nullptr)
        std::fclose(stream);
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
}

bool TemporaryCubeFile::create(const std::filesystem::path& target) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::uint64_t n = temporaryCubeSequence().fetch_add(1);
        const std::string name = ".zelovantis-" + std::to_string(n) + ".tmp";
        const std::string candidate = (target.parent_path() / name).string();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        tempPath = candidate;
        stream = ::fdopen(fd, "wb");
        if (stream == nullptr) {
            ::close(fd);
            return false;
        }
        return true;
    }
    return false;
}

bool TemporaryCubeFile::append(std::string_view text) {
    return stream != nullptr && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool TemporaryCubeFile::publish(const std::filesystem::path& target,
                                const std::function<bool()>& commitCheck) {
    if (stream == nullptr)
        return false;
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    if (!closed)
        return false;
    if (commitCheck && !commitCheck())
        return false;
    if (std::rename(tempPath.c_str(), target.c_str()) != 0)
        return false;
    tempPath.clear();
    return true;
}

} // namespace zv
