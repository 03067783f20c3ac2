#include "app/platform/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zv {

bool keepStandardStreamsOpen() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as every number below it is open.
        int opened = -1;
        do {
            opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        } while (opened == -1 && errno == EINTR);
        if (opened != fd) {
            if (opened != -1)
                ::close(opened);
            return false;
        }
    }
    return true;
}

} // namespace zv
