#include "testing/resolve-sim/SimServer.h"

#include "testing/resolve-sim/ResolveSim.h"

#include <QLocalSocket>

namespace zv::sim {

SimServer::SimServer(ResolveSim& sim, QObject* parent) : QObject(parent), sim_(sim) {
    connect(&server_, &QLocalServer::newConnection, this, &SimServer::accept);
}

SimServer::~SimServer() {
    server_.close();
}

bool SimServer::listen(const QString& socketPath) {
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(socketPath);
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
