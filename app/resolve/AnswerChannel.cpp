#include "app/resolve/AnswerChannel.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zv {

namespace {

// The most one read takes in before the reader looks whether it is to stop: a process the program
// forked may write to the channel without end, and the run must still end with the program.
constexpr qsizetype kReadStep = 1 << 16;

void closeBoth(std::array<int, 2>& pipe) {
    for (int& descriptor : pipe) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }
}

} // namespace

AnswerChannel::AnswerChannel() {
    // The second pipe wakes the reader thread (readWhileRunning); made here, so that a channel
    // that is open can always be read while its program runs.
    if (::pipe2(m_pipe.data(), O_CLOEXEC) != 0) {
        m_pipe = {-1, -1};
        return;
    }
    if (::pipe2(m_wake.data(), O_CLOEXEC) != 0) {
        m_wake = {-1, -1};
        closeBoth(m_pipe);
        return;
    }
    // A read never blocks: the last one comes after the program ended, when a process it started
    // may still hold the write end.
    ::fcntl(m_pipe[0], F_SETFL, ::fcntl(m_pipe[0], F_GETFL) | O_NONBLOCK);
}

AnswerChannel::~AnswerChannel() {
    if (m_reader.joinable())
        finish();
    closeBoth(m_pipe);
    closeBoth(m_wake);
}

void AnswerChannel::keepOpenInChild() const {
    if (m_pipe[1] >= 0)
        ::fcntl(m_pipe[1], F_SETFD, 0);
}

void AnswerChannel::closeChildEnd() {
    if (m_pipe[1] >= 0)
        ::close(m_pipe[1]);
    m_pipe[1] = -1;
}

void AnswerChannel::readAvailable() {
    if (isOpen() && !m_atEnd)
        drain(pipeCapacity());
}

qsizetype AnswerChannel::pipeCapacity() const {
#ifdef F_GETPIPE_SZ
    const int size = ::fcntl(m_pipe[0], F_GETPIPE_SZ);
    if (size > 0)
        return size;
#endif
    return kReadStep;
}

bool AnswerChannel::drain(qsizetype most) {
    char buffer[kReadStep];
    for (qsizetype read = 0; read < most;) {
        const ssize_t got = ::read(m_pipe[0], buffer, sizeof buffer);
        if (got > 0) {
            read += got;
            if (m_received.size() < kMostKept)
                m_received.append(buffer, std::min<qsizetype>(got, kMostKept - m_received.size()));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        m_atEnd = true;
        return false;
    }
    return true;
}

void AnswerChannel::readWhileRunning() {
    if (!isOpen() || m_reader.joinable())
        return;
    m_reader = std::thread([this] {
        pollfd watched[2] = {{m_pipe[0], POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (watched[0].revents != 0 && !drain(kReadStep))
                return; // every writer is gone
            if (watched[1].revents != 0)
                return;
        }
    });
}

QByteArray AnswerChannel::finish() {
    if (m_reader.joinable()) {
        const char wake = 1;
        while (::write(m_wake[1], &wake, 1) < 0 && errno == EINTR) {
        }
        m_reader.join();
    }
    readAvailable();
    return m_received;
}

} // namespace zv
