#pragma once

#include <QJsonArray>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

// Carries the protocol over the Unix socket beside the fake scripting library: each connection
// sends request lines and gets one answer line per request, in order.
//
// Besides the stand-in's own requests, three hold a program inside one call, so that a test can do
// something at that very moment: {"op": "holdNext", "method": ..., "args": [...]} makes the next
// such call take effect but keep its answer; {"op": "whenHeld"} answers once a call is held;
// {"op": "release"} sends the held answer.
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
    // Handles the requests that hold a call; false for every other request.
    bool holdRequest(QLocalSocket* socket, const QJsonObject& request);
    static void answerTrue(QLocalSocket* socket);

    ResolveSim& sim_;
    QLocalServer server_;
    std::unique_ptr<QLockFile> lock_;
    QString error_;

    struct HeldCall {
        QString method;
        QJsonArray args;
    };
    std::optional<HeldCall> holdNext_;
    QList<QPair<QPointer<QLocalSocket>, QByteArray>> held_;
    QList<QPointer<QLocalSocket>> heldWaiters_;
};

} // namespace zv::sim
