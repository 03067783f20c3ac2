#pragma once

#include "app/resolve/ProgramAnswers.h"

#include <QList>
#include <QString>
#include <optional>

// The program that loads the colour application's scripting library and asks the running
// application for its version (programs/connection_probe.py.in), and the reading of the JSON
// object it answers as its outcome
// ("OK:{...}", ProgramAnswers.h):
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

// From the program's outcome; absent when it answered none, or not an object.
std::optional<ConnectionFindings> parseConnectionProbe(const ProgramAnswers& answers);

} // namespace zv
