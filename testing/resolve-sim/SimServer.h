#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Carries the protocol over the Unix socket beside the fake scripting library: each connection
// sends request lines and gets one answer line per request, in order.
namespace zv::sim {

class ResolveSim;

class SimServer : public QObject {
    Q_OBJECT
public:
    SimServer(ResolveSim& sim, QObject* parent = nullptr);
    ~SimServer() override;

    // Listens at the socket path, replacing a socket left by a stand-in that died.
    bool listen(const QString& socketPath);
    QString error() const { return server_.errorString(); }

private:
    void accept();

    ResolveSim& sim_;
    QLocalServer server_;
};

} // namespace zv::sim
