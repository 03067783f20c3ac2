/*
 * Watches the folder and the request file. Any change restarts a 25 ms single-shot timer, so a
 * burst of writes leads to one check after they stop. The check emits only when the request
 * appears or its content differs from the last read. A missing file clears the memory, so the same
 * content returning counts as new.
 */
#include "testing/resolve-sim/RequestWatcher.h"

#include "common/CaptureFiles.h"

#include <QFile>

namespace zv::sim {
namespace {

constexpr int kSettleMs = 25;

} // namespace

RequestWatcher::RequestWatcher(const QString& folder, QObject* parent)
    : QObject(parent), requestPath_(QString::fromStdString(
                           zv::joinPath(folder.toStdString(), std::string(zv::kRequestFileName)))) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &RequestWatcher::check);
    // Directory changes catch the file being created or renamed in; file changes catch writes in
    // place.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    watcher_.addPath(folder);
    // A request already present is recorded here, but the signal has no receiver yet, so that
    // request counts as seen until it changes or goes away.
    check();
}

void RequestWatcher::check() {
    QFile file(requestPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        present_ = false;
        lastSeen_.clear();
        return;
    }
    const QByteArray content = file.readAll();
    // A file replaced by a rename is a new file: watch it again.
    if (!watcher_.files().contains(requestPath_))
        watcher_.addPath(requestPath_);
    // Identical content read again, such as after a touch, does not count as a new arrival.
    const bool arrived = !present_ || content != lastSeen_;
    present_ = true;
    lastSeen_ = content;
    if (arrived)
        emit requestArrived();
}

} // namespace zv::sim
