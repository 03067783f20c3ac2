#include "app/platform/TerminationSignals.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {

namespace {

// The socket pair's ends: the handler writes into the first, the notifier reads the second. Made
// once, never closed. Atomic, because the handler may run on any thread.
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;
// Whether an object catches the signals now.
bool g_taken = false;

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

// Whether a byte waited; reads every one.
bool drain() {
    char bytes[16];
    bool any = false;
    while (::read(g_readEnd, bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (g_taken) {
        m_error = QStringLiteral("the termination signals are caught already");
        return;
    }
    if (g_readEnd == -1) {
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
            m_error = QStringLiteral("SIGTERM, SIGINT and SIGHUP end the program at once: %1")
                          .arg(qt_error_string(errno));
            return;
        }
        g_readEnd = ends[1];
        g_writeEnd.store(ends[0]);
    }
    g_taken = true;
    m_owner = true;
    // What an earlier object left unread was that object's.
    drain();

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
    if (QCoreApplication::instance())
        listen();
}

void TerminationSignals::listen() {
    if (!m_owner || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        if (drain())
            emit received();
    });
}

TerminationSignals::~TerminationSignals() {
    if (!m_owner)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (m_caught[i])
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    m_notifier.reset();
    g_taken = false;
}

} // namespace zv
