#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The program that loads the colour application's scripting library and asks the running
// application for its version, and the reading of the one JSON object it prints:
// {"fusionscript": bool, "connected": bool, "version": [..] or null, "version_string": text or
// null, "error": text or null}.
namespace zv {

QString connectionProbeProgram(const QString& libraryPath);

struct ConnectionFindings {
    bool libraryLoaded = false; // "fusionscript" is true
    bool connected = false;     // "connected" is true
    std::optional<QString> error;
    std::optional<QList<qint64>> version; // only when the array held at least one number
    std::optional<QString> versionString;
};

// Absent when the output is not UTF-8 or not one JSON object.
std::optional<ConnectionFindings> parseConnectionProbe(const QByteArray& output);

} // namespace zv
