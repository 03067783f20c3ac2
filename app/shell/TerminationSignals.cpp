/*
 * Turns the termination signals into a Qt signal through a socket pair: the handler writes one
 * byte to one end, and a socket notifier on the other end drains it on the event loop and emits
 * received(). The pair sits in a file-scope array so the handler can reach it without any object.
 */
#include "app/shell/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    // Only what is async-signal-safe: one write, errno kept for the code it interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so a handler's write into a full buffer fails at once instead of stalling the
    // interrupted thread, and the drain loop below ends when nothing is left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        m_error = QStringLiteral("SIGTERM ends the application at once: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Each read of up to 16 bytes emits once, so a burst of signals can come out as fewer
        // emissions.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
            emit received();
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls the handler interrupted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    // Nothing was installed when the pair could not be made, so there is nothing to undo.
    if (!m_notifier) {
        return;
    }
    // Default actions come back before the pair is closed, so a signal arriving now cannot write
    // to a closed descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace zv
