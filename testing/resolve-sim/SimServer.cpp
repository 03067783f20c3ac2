#include "testing/resolve-sim/SimServer.h"

#include "testing/resolve-sim/ResolveSim.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <utility>

namespace zv::sim {

SimServer::SimServer(ResolveSim& sim, QObject* parent) : QObject(parent), sim_(sim) {
    connect(&server_, &QLocalServer::newConnection, this, &SimServer::accept);
}

SimServer::~SimServer() {
    close();
}

bool SimServer::listen(const QString& socketPath) {
    lock_ = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    // Held for the whole run: only a holder that no longer runs makes it stale.
    lock_->setStaleLockTime(0);
    // A timeout of 0 makes tryLock return at once instead of waiting; LockFailedError is the case
    // where another process holds the lock.
    if (!lock_->tryLock(0)) {
        error_ = lock_->error() == QLockFile::LockFailedError
                     ? QStringLiteral("another stand-in serves this socket")
                     : QStringLiteral("the lock beside the socket cannot be taken");
        // Dropping the lock file on every failure leaves no lock held, so a later listen starts
        // from nothing.
        lock_.reset();
        return false;
    }
    // Holding the lock, any socket left here is a dead stand-in's.
    QLocalServer::removeServer(socketPath);
    // UserAccessOption limits connecting to the user who runs this process.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath)) {
        error_ = server_.errorString();
        lock_.reset();
        return false;
    }
    return true;
}

void SimServer::close() {
    // Returns at once after a failed listen or a second close, so the destructor's call does
    // nothing then.
    if (!server_.isListening())
        return;
    // QLocalServer removes the socket file it made when it closes.
    server_.close();
    lock_.reset();
}

void SimServer::accept() {
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Held replies and waiters keep the socket through a QPointer, so a socket deleted here is
        // skipped later rather than written to.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                QByteArray line = socket->readLine();
                // Drops the trailing newline; canReadLine is only true for a complete line, so a
                // partial line waits for more data.
                line.chop(1);
                // A line that is not a JSON object gives an empty object. Its "op" is then empty,
                // so holdRequest returns false and the raw line goes to the sim.
                const QJsonObject request = QJsonDocument::fromJson(line).object();
                if (holdRequest(socket, request))
                    continue;
                // The sim handles the call before the hold check, so a held call takes effect and
                // only its reply is kept back. The args must equal the holdNext args as whole
                // arrays.
                const QByteArray reply = sim_.handle(line);
                if (holdNext_ && request.value("op").toString() == QLatin1String("call") &&
                    request.value("method").toString() == holdNext_->method &&
                    request.value("args").toArray() == holdNext_->args) {
                    holdNext_.reset();
                    held_.append({QPointer<QLocalSocket>(socket), reply});
                    // Waiters are answered once: exchange empties the list, so a later hold does
                    // not answer them again.
                    for (const QPointer<QLocalSocket>& waiter : std::exchange(heldWaiters_, {}))
                        if (waiter)
                            answerTrue(waiter);
                    continue;
                }
                socket->write(reply + '\n');
            }
            socket->flush();
        });
    }
}

bool SimServer::holdRequest(QLocalSocket* socket, const QJsonObject& request) {
    const QString op = request.value("op").toString();
    if (op == QLatin1String("holdNext")) {
        holdNext_ = HeldCall{request.value("method").toString(), request.value("args").toArray()};
        answerTrue(socket);
    } else if (op == QLatin1String("whenHeld")) {
        if (held_.isEmpty())
            heldWaiters_.append(QPointer<QLocalSocket>(socket));
        else
            answerTrue(socket);
    } else if (op == QLatin1String("release")) {
        // Sends every held reply, skipping callers that have gone, and answers true even when
        // nothing was held.
        for (const auto& [caller, reply] : std::exchange(held_, {})) {
            if (caller) {
                caller->write(reply + '\n');
                caller->flush();
            }
        }
        answerTrue(socket);
    } else {
        return false;
    }
    return true;
}

void SimServer::answerTrue(QLocalSocket* socket) {
    socket->write(QJsonDocument(QJsonObject{{"result", true}}).toJson(QJsonDocument::Compact) +
                  '\n');
    socket->flush();
}

} // namespace zv::sim
