#pragma once

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zv::bench {

// The bytes in one write call into a file created or truncated for it.
inline bool writeOnce(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && written == static_cast<ssize_t>(bytes.size());
}

// The bytes published as the .cube writer publishes its own, without the formatting: a new file
// beside target, its space allocated, the bytes in one write call, closed and renamed over
// target. The limit for writing a .cube file. (Truncating the old file instead costs ext4 two to
// four times as much, which would flatter the writer.)
inline bool writeFresh(const std::string& target, std::string_view bytes) {
    const std::string fresh = target + ".fresh";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool allocated = ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) == 0;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const bool closed = ::close(fd) == 0;
    if (!allocated || !closed || written != static_cast<ssize_t>(bytes.size()) ||
        std::rename(fresh.c_str(), target.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

} // namespace zv::bench
