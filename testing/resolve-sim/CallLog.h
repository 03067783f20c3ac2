#pragma once

#include <QFile>
#include <QJsonObject>
#include <QString>

// The record of every scripting call, one JSON object per line (format in README.md), written
// and flushed as each call is answered so that a test can read it while the stand-in runs.
namespace zv::sim {

class CallLog {
public:
    // An empty path keeps no record.
    explicit CallLog(const QString& path);

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Adds "seq" (1, 2, ...) to the entry and appends it.
    void record(QJsonObject entry);

private:
    QFile file_;
    QString error_;
    int seq_ = 0;
};

} // namespace zv::sim
