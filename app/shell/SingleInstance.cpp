#include "app/shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace zv {

namespace {

// What a later launch sends the running copy, and what the running copy answers once it has
// taken the request: bytes in the socket alone would count a copy that hangs as handed over.
constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
constexpr int kRetryMs = 100;
constexpr int kConnectMs = 1000;

// Whether the launch that asked still waits for the answer. Its request has been read; what is
// left in the connection is its end, once it has gone.
bool askerStillWaits(const QLocalSocket& socket) {
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    char byte = 0;
    const ssize_t peeked =
        ::recv(static_cast<int>(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

} // namespace

SingleInstance::SingleInstance(QString folder, std::chrono::milliseconds handOverLimit,
                               QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_handOverLimit(handOverLimit) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const {
    return QDir(m_folder).filePath(QStringLiteral("ZeloVantis.socket"));
}

SingleInstance::Claim SingleInstance::claim() {
    if (m_folder.isEmpty()) {
        m_error = QStringLiteral("no private temporary folder, so a second copy is not kept out");
        return Claim::unguarded;
    }
    m_lock =
        std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("ZeloVantis.lock")));
    // The lock is held for the whole run: only a holder that no longer runs makes it stale.
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(m_handOverLimit);
    for (;;) {
        if (m_lock->tryLock(0)) {
            listen();
            return Claim::first;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_error = QStringLiteral("the lock in %1 cannot be taken, so a second copy is not "
                                     "kept out")
                          .arg(QDir::toNativeSeparators(m_folder));
            return Claim::unguarded;
        }
        if (handOver(deadline))
            return Claim::handedOver;
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("Zelo Vantis is already running but does not answer");
            return Claim::unanswered;
        }
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::listen() {
    // Holding the lock, any socket left here is a dead copy's.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        m_error = QStringLiteral("later launches cannot reach this copy: %1")
                      .arg(m_server->errorString());
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                // The answer goes out once the request has been acted on. A launch that gave up
                // waiting (this copy hung for a while) has closed its end: its request is stale,
                // and a panel coming up minutes later would answer no one.
                if (socket->readLine(64) == kShowRequest && askerStillWaits(*socket)) {
                    emit activationRequested();
                    socket->write(kShownAnswer);
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::handOver(const QDeadlineTimer& deadline) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kShowRequest);
    // The answer comes from the running copy's event loop; one that hangs never sends it.
    while (!socket.canReadLine()) {
        const int left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
        if (socket.state() != QLocalSocket::ConnectedState || !socket.waitForReadyRead(left))
            return false;
    }
    return socket.readLine(64) == kShownAnswer;
}

} // namespace zv
