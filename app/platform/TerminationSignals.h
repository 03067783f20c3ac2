#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <array>
#include <csignal>
#include <memory>

// SIGTERM (a desktop's logout, a service manager), SIGINT (Ctrl-C in a terminal) and SIGHUP (the
// terminal went away) as a request on the event loop, so that a program ends the way it ends by
// itself: the application as "Quit" ends it, the stand-in for the colour application with its
// socket closed. The handler only writes a byte into one end of a socket pair; a notifier on the
// other end reads it on the thread that listens, where everything else happens.
//
// The socket pair is made once and kept for the life of the process: a handler running on another
// thread as the object goes may still write to the end it has loaded, and that number must never
// be a descriptor opened since (a pipe to a child, say).
//
// A signal the process started with as ignored (`nohup` ignores SIGHUP) stays ignored: whoever
// started the program asked for that. The actions found at construction come back when this
// object goes.
namespace zv {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // The signals caught, in this order.
    static constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

    // Catches the signals from now on; one object at a time per process. Made before the
    // application object (as the first thing a program does), it keeps what comes until listen();
    // made after, it listens at once. Where the socket pair cannot be made, the signals keep their
    // actions, and error() says why.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Starts handing the signals to received() on this thread's event loop, those that came
    // before included; needs the application object. Does nothing the second time.
    void listen();

    QString error() const { return m_error; }

signals:
    // One of the signals came (several in quick succession may come as one).
    void received();

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Per signal of kSignals: whether it is caught here, and the action it had before.
    std::array<bool, kSignals.size()> m_caught{};
    std::array<struct sigaction, kSignals.size()> m_previous{};
    bool m_owner = false;
    QString m_error;
};

} // namespace zv
