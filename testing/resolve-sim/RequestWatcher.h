#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Watches the private temporary folder for the capture request. Tells when a request appears or
// its content changes, once the file has been quiet for a moment, so that a request written in
// place is seen whole.
namespace zv::sim {

class RequestWatcher : public QObject {
    Q_OBJECT
public:
    explicit RequestWatcher(const QString& folder, QObject* parent = nullptr);

    QString requestPath() const { return requestPath_; }

signals:
    void requestArrived();

private:
    void check();

    QString requestPath_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    bool present_ = false;
    QByteArray lastSeen_;
};

} // namespace zv::sim
