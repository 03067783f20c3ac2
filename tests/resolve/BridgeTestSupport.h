#pragma once

#include "app/platform/PlatformPaths.h"
#include "app/resolve/ResolveConnector.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zv::test {

// Debian's own interpreter: a fixed, known Python 3 for every test.
inline const QString kPython = QStringLiteral("/usr/bin/python3");

// Paths for a bridge that lives in `root`: only Debian's Python as a candidate, the scripting API
// folders inside root.
PlatformPaths bridgePaths(const QString& root, QStringList pythonCandidates = {kPython});

// Limits short enough for tests.
BridgeLimits shortLimits(std::chrono::milliseconds scriptTimeout = std::chrono::seconds(10));

// Writes `bytes` to root/name (creating folders) and returns the path; executable when asked.
QString writeFile(const QString& root, const QString& name, const QByteArray& bytes,
                  bool executable = false);

// A stand-in scripting library written in Python (a ".py" path loads through the same
// importlib calls as the real library). `body` is the module's source.
QString writeFakeLibrary(const QString& root, const QByteArray& body);

} // namespace zv::test
