#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// SIGTERM (a desktop's logout, a service manager), SIGINT (Ctrl-C in a terminal) and SIGHUP (the
// terminal went away) as a request on the event loop, so that the application ends the way
// "Quit" ends it: a capture under way is let finish, the settings stay written, status 0. The
// handler only writes a byte to a pipe; everything else happens on the main thread.
namespace zv {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on; one object per process. Where the pipe cannot be made, the
    // signals keep their default action, and error() says why.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    QString error() const { return m_error; }

signals:
    // One of the signals came (several in quick succession may come as one).
    void received();

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_error;
};

} // namespace zv
