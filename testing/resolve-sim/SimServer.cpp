#include "testing/resolve-sim/SimServer.h"

#include "testing/resolve-sim/ResolveSim.h"

#include <QLocalSocket>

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
    if (!lock_->tryLock(0)) {
        error_ = lock_->error() == QLockFile::LockFailedError
                     ? QStringLiteral("another stand-in serves this socket")
                     : QStringLiteral("the lock beside the socket cannot be taken");
        lock_.reset();
        return false;
    }
    // Holding the lock, any socket left here is a dead stand-in's.
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath)) {
        error_ = server_.errorString();
        lock_.reset();
        return false;
    }
    return true;
}

void SimServer::close() {
    if (!server_.isListening())
        return;
    // QLocalServer removes the socket file it made when it closes.
    server_.close();
    lock_.reset();
}

void SimServer::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                QByteArray line = socket->readLine();
                line.chop(1);
                socket->write(sim_.handle(line) + '\n');
            }
            socket->flush();
        });
    }
}

} // namespace zv::sim
