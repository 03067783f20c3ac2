/*
 * Appends each call entry as one compact JSON line to a file opened for append. An empty path or a
 * failed open leaves the file closed.
 */
#include "testing/resolve-sim/CallLog.h"

#include <QJsonDocument>

namespace zv::sim {

CallLog::CallLog(const QString& path) {
    if (path.isEmpty())
        return;
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        error_ = path + QStringLiteral(": cannot be written: ") + file_.errorString();
}

void CallLog::record(QJsonObject entry) {
    // Numbering happens before the open check, so seq counts every call, logged or not.
    entry.insert("seq", ++seq_);
    if (!file_.isOpen())
        return;
    file_.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    file_.flush();
}

} // namespace zv::sim
