#pragma once

#include "TestPython.h"
#include "app/platform/PlatformPaths.h"
#include "app/resolve/ResolveConnector.h"
#ifdef ZV_BRIDGE_WITH_SIM
#include "testing/resolve-sim/ResolveSimHarness.h"
#endif

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace zv::test {

// Paths for a bridge that lives in `root`: only the test interpreter as a candidate, the scripting
// API folders inside root.
PlatformPaths bridgePaths(const QString& root, QStringList pythonCandidates = {testPython()});

// Limits for tests: far above anything a busy machine needs, so only a program that hangs
// reaches them, and it ends the test in a minute rather than never.
BridgeLimits shortLimits(std::chrono::milliseconds scriptTimeout = std::chrono::seconds(60));

// Writes `bytes` to root/name (creating folders) and returns the path; executable when asked.
QString writeFile(const QString& root, const QString& name, const QByteArray& bytes,
                  bool executable = false);

// A stand-in scripting library written in Python (a ".py" path loads through the same
// importlib calls as the real library). `body` is the module's source.
QString writeFakeLibrary(const QString& root, const QByteArray& body);

#ifdef ZV_BRIDGE_WITH_SIM
// A stand-in for the colour application started on `scene` (JSON text, see
// testing/resolve-sim/README.md) and a bridge that drives it with Debian's Python.
class SimBridge {
public:
    explicit SimBridge(const char* scene, BridgeLimits limits = shortLimits());

    QString lib() const { return sim.libraryPath(); }
    // Where the stand-in looks for capture requests.
    QString requestPath() const { return m_requestPath; }
    // The calls `call` (such as "NodeGraph.SetNodeEnabled") so far, each as its object and its
    // arguments: "clips[0] layer 1 [2,true]".
    QStringList calls(const QString& call) const;
    // Clip `index` of the timeline as the stand-in holds it now.
    QJsonObject clip(int index = 0) const;
    QJsonObject gallery() const;

    sim::ResolveSimHarness sim;
    ResolveConnector connector;

private:
    QString m_requestPath;
};
#endif

} // namespace zv::test
