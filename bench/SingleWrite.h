#pragma once

#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zv::bench {

// The bytes in one write call into a file created or truncated for it: the limit for writing a
// .cube file.
inline bool writeOnce(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && written == static_cast<ssize_t>(bytes.size());
}

} // namespace zv::bench
