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
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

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

// A stand-in scripting library that loads the library at `real` by its path, as the programs do,
// as the module `_real`. `head` runs before that (imports, and names `tail` needs), `tail` after;
// `tail` gives the module its scriptapp.
QString writeWrappingLibrary(const QString& root, const QString& real, const QByteArray& head,
                             const QByteArray& tail);

// A wrapping library whose every object is behind the proxy of InterceptingProxy.h, which runs
// `before` and `after` around each call into the library at `real`. `head` runs first (imports,
// and names the two need).
QString writeInterceptingLibrary(const QString& root, const QString& real, const QByteArray& head,
                                 const QByteArray& before, const QByteArray& after);

// Plays the plug-in's part on a thread of its own: notes the request once it has been written
// and, when asked to, consumes it (reads and removes it). It watches the request's folder, so it
// sees a request as soon as one is there without looking again and again.
class PlugInThread {
public:
    PlugInThread(QString requestPath, bool consume);
    ~PlugInThread();
    PlugInThread(const PlugInThread&) = delete;
    PlugInThread& operator=(const PlugInThread&) = delete;

    // Stops looking; afterwards what was seen and read may be asked.
    void finish();
    bool sawRequest() const { return m_seen; }
    QByteArray received() const { return m_received; }

private:
    void watch(const QString& requestPath, bool consume);

    std::atomic<bool> m_seen{false};
    QByteArray m_received;
    // finish() writes into [1]; the thread's wait ends when [0] can be read.
    std::array<int, 2> m_wake{-1, -1};
    std::thread m_thread; // last: it starts once the rest is ready
};

#ifdef ZV_BRIDGE_WITH_SIM
// A stand-in for the colour application started on `scene` (JSON text, see
// testing/resolve-sim/README.md) and a bridge that drives it with the tests' Python, or `python`.
class SimBridge {
public:
    explicit SimBridge(const char* scene, BridgeLimits limits = shortLimits(),
                       const QString& python = testPython());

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
