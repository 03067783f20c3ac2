#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The program that loads the colour application's scripting library and asks the running
// application for its version, and the reading of the JSON object it prints on a line of its own:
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

// From the last line of the output that is a JSON object (other lines are the scripting library's
// own); absent when there is none.
std::optional<ConnectionFindings> parseConnectionProbe(const QByteArray& output);

} // namespace zv
