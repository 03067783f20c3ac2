#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QDeadlineTimer;
class QLocalServer;

// One running copy of the application per user. The first launch holds a lock in a folder only
// the user can write and listens beside it; a later launch finds the lock held, asks the running
// copy to show itself and ends, so there is never a second tray icon nor two captures over one
// request file. A copy that died leaves a lock naming a process that no longer runs, which the
// next launch takes over; one that hung answers, once it wakes, only the launches still waiting.
namespace zv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This is the one copy; later launches reach it through activationRequested().
        first,
        // The running copy was asked to show itself; this one ends.
        handedOver,
        // A running copy holds the lock but did not answer; this one ends, with error().
        unanswered,
        // The folder cannot be used; this copy runs unguarded, with error().
        unguarded,
    };

    // folder: private to the user (see privateTempFolder()); empty when there is none.
    // handOverLimit: how long a later launch keeps trying to reach a copy that holds the lock and
    // waits for its answer (it listens right after taking it and answers from its event loop, so
    // only a copy that hangs takes this long).
    explicit SingleInstance(QString folder,
                            std::chrono::milliseconds handOverLimit = std::chrono::seconds(10),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // Why the claim was not plain (one line), empty otherwise.
    QString error() const { return m_error; }

signals:
    // A later launch asked this copy to show itself.
    void activationRequested();

private:
    void listen();
    // Whether the running copy answered that it shows itself.
    bool handOver(const QDeadlineTimer& deadline);
    QString socketPath() const;

    QString m_folder;
    std::chrono::milliseconds m_handOverLimit;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace zv
