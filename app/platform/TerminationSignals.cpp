#include "app/platform/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {

namespace {

// The socket pair's ends: the handler writes into the first, the notifier reads the second.
// Atomic, because the handler may run on any thread while the object is made or goes.
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;

void onSignal(int) {
    // Only what is async-signal-safe: one write, errno kept for the code it interrupted. The
    // write end never blocks; with bytes already waiting, one more changes nothing.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd.load(), &byte, 1);
    errno = saved;
}

bool inheritedAsIgnored(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (g_readEnd != -1) {
        m_error = QStringLiteral("the termination signals are caught already");
        return;
    }
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        m_error = QStringLiteral("SIGTERM, SIGINT and SIGHUP end the program at once: %1")
                      .arg(qt_error_string(errno));
        return;
    }
    g_readEnd = ends[1];
    g_writeEnd.store(ends[0]);
    m_notifier = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        bool any = false;
        while (::read(g_readEnd, bytes, sizeof bytes) > 0)
            any = true;
        if (any)
            emit received();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], nullptr, &m_previous[i]) != 0 ||
            inheritedAsIgnored(m_previous[i]))
            continue;
        m_caught[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (m_caught[i])
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    m_notifier.reset();
    ::close(g_writeEnd.exchange(-1));
    ::close(g_readEnd);
    g_readEnd = -1;
}

} // namespace zv
