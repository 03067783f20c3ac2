#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

// Carries the protocol over the Unix socket beside the fake scripting library: each connection
// sends request lines and gets one answer line per request, in order.
namespace zv::sim {

class ResolveSim;

class SimServer : public QObject {
    Q_OBJECT
public:
    SimServer(ResolveSim& sim, QObject* parent = nullptr);
    ~SimServer() override;

    // Listens at the socket path, replacing a socket left by a stand-in that died; a socket that
    // a live stand-in serves is left to it (a lock beside the socket, held while this one runs,
    // tells the two apart), and this one does not listen.
    bool listen(const QString& socketPath);
    QString error() const { return error_; }
    // Removes the socket this server listened at.
    void close();

private:
    void accept();

    ResolveSim& sim_;
    QLocalServer server_;
    std::unique_ptr<QLockFile> lock_;
    QString error_;
};

} // namespace zv::sim
