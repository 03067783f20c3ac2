/*
 * Support code for bridge tests: it builds platform paths under a test root, writes files and
 * generated Python modules that load and wrap a real `fusionscript`, and runs a thread that waits
 * for a request file to appear. When `ZV_BRIDGE_WITH_SIM` is defined, `SimBridge` pairs a
 * simulator with a connector pointed at the simulator's folder and reads back the simulator's
 * recorded calls and scene state. The wrapping helpers build on one another:
 * `writeInterceptingLibrary` calls `writeWrappingLibrary`, which calls `writeFakeLibrary`, which
 * calls `writeFile`.
 */
#include "BridgeTestSupport.h"

#include "InterceptingProxy.h"
#include "app/resolve/PythonStringLiteral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zv::test {

// Every path is placed under `root`, except `scriptLibrarySuffix`, which stays relative; for root
// "/tmp/t" the modules path is "/tmp/t/api/Modules".
PlatformPaths bridgePaths(const QString& root, QStringList pythonCandidates) {
    PlatformPaths paths;
    paths.resolveAppCandidates = {root + QStringLiteral("/app")};
    paths.defaultResolveAppPath = root + QStringLiteral("/app");
    paths.scriptLibrarySuffix = QStringLiteral("/libs/Fusion/fusionscript.so");
    paths.scriptApiPath = root + QStringLiteral("/api");
    paths.scriptModulesPath = root + QStringLiteral("/api/Modules");
    paths.pythonCandidates = std::move(pythonCandidates);
    paths.ofxPluginsPath = root + QStringLiteral("/ofx");
    return paths;
}

BridgeLimits shortLimits(std::chrono::milliseconds scriptTimeout) {
    using namespace std::chrono_literals;
    // Only the first limit comes from the caller; the other two are fixed at 30 seconds.
    return BridgeLimits{scriptTimeout, 30s, 30s};
}

// Parent directories are created first, so a name like "fake/fusionscript.py" works. An empty
// string is returned if the open fails or the write is short, and the execute bit is added only
// for the owner.
QString writeFile(const QString& root, const QString& name, const QByteArray& bytes,
                  bool executable) {
    const QString path = root + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

namespace {

// `O_CLOEXEC` keeps these ends out of any process a test spawns; failing to get a pipe aborts the
// test.
std::array<int, 2> closeOnExecPipe() {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        qFatal("no pipe for the plug-in's stand-in: %s", std::strerror(errno));
    return ends;
}

} // namespace

// The thread starts watching at once and polls `m_wake[0]`, so the pipe must already be open when
// the lambda runs.
PlugInThread::PlugInThread(QString requestPath, bool consume)
    : m_wake(closeOnExecPipe()),
      m_thread([this, path = std::move(requestPath), consume] { watch(path, consume); }) {}

// The thread is joined before the pipe ends are closed, so it never polls a closed descriptor.
PlugInThread::~PlugInThread() {
    finish();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

// Safe to call twice, since a joined thread is no longer joinable. The single byte makes the wake
// end readable and ends `watch`'s poll; if `watch` has already returned, the byte simply stays
// unread.
void PlugInThread::finish() {
    if (!m_thread.joinable())
        return;
    const char wake = 'x';
    if (::write(m_wake[1], &wake, 1) != 1)
        qFatal("cannot wake the plug-in's stand-in: %s", std::strerror(errno));
    m_thread.join();
}

void PlugInThread::watch(const QString& requestPath, bool consume) {
    // Every way a request appears: written in place, or renamed over the name when published.
    const int watcher = ::inotify_init1(IN_CLOEXEC);
    if (watcher < 0 ||
        ::inotify_add_watch(watcher, QFile::encodeName(QFileInfo(requestPath).absolutePath()),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
        qFatal("cannot watch for the request: %s", std::strerror(errno));
    for (;;) {
        // Looked at after the watch is set, so a request written before is found as well.
        QFile request(requestPath);
        // An empty file does not count, so a request created first and filled later is picked up
        // only once it has content. `m_seen` is set even when not consuming.
        if (request.size() > 0) {
            m_seen = true;
            if (consume && request.open(QIODevice::ReadOnly)) {
                m_received = request.readAll();
                request.remove();
            }
            break;
        }
        // The timeout is infinite, so only an inotify event, the wake byte or an error moves the
        // loop on.
        pollfd ready[2] = {{watcher, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 && errno != EINTR)
            break;
        if (ready[1].revents != 0)
            break;
        // Event contents are ignored; reading them only clears readiness, and the loop then checks
        // the file size again.
        char events[4096];
        if (ready[0].revents != 0 && ::read(watcher, events, sizeof events) < 0 && errno != EINTR)
            break;
    }
    ::close(watcher);
}

QString writeFakeLibrary(const QString& root, const QByteArray& body) {
    return writeFile(root, QStringLiteral("fake/fusionscript.py"), body);
}

QString writeWrappingLibrary(const QString& root, const QString& real, const QByteArray& head,
                             const QByteArray& tail) {
    // The generated module loads the real library from `real` under the name "fusionscript" and
    // exposes it as `_real`, so `tail` can use it.
    const QByteArray load = "import importlib.util\n"
                            "_spec = importlib.util.spec_from_file_location(\"fusionscript\", " +
                            pythonStringLiteral(real).toUtf8() +
                            ")\n"
                            "_real = importlib.util.module_from_spec(_spec)\n"
                            "_spec.loader.exec_module(_real)\n";
    return writeFakeLibrary(root, head + load + tail);
}

QString writeInterceptingLibrary(const QString& root, const QString& real, const QByteArray& head,
                                 const QByteArray& before, const QByteArray& after) {
    // A script that calls `scriptapp` gets the real app passed through `_zv_wrap`.
    return writeWrappingLibrary(root, real, head,
                                interceptingProxy(before, after) +
                                    "def scriptapp(name):\n"
                                    "    return _zv_wrap(_real.scriptapp(name))\n");
}

#ifdef ZV_BRIDGE_WITH_SIM
namespace {

// A scene that is not valid JSON aborts the test rather than running with an empty object.
QJsonObject parsedScene(const char* text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test scene: %s", qPrintable(error.errorString()));
    return document.object();
}

} // namespace

// The connector gets paths rooted at the simulator's folder and a single Python candidate.
SimBridge::SimBridge(const char* scene, BridgeLimits limits, const QString& python)
    : sim(parsedScene(scene)), connector(bridgePaths(sim.folder(), {python}), limits),
      m_requestPath(sim.state().value("requestPath").toString()) {
    connector.findInterpreter(QString());
}

// Each match is formatted as the object, a space, then the compact JSON args; for example, object
// "tl" with args [1,"a"] gives `tl [1,"a"]`.
QStringList SimBridge::calls(const QString& call) const {
    QStringList found;
    for (const QJsonObject& entry : sim.calls()) {
        if (entry.value("call").toString() == call)
            found.append(
                entry.value("object").toString() + QLatin1Char(' ') +
                QString::fromUtf8(
                    QJsonDocument(entry.value("args").toArray()).toJson(QJsonDocument::Compact)));
    }
    return found;
}

// The clip is read from `scene.project.timeline.clips`; a missing level along this path yields an
// empty object.
QJsonObject SimBridge::clip(int index) const {
    const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
    return project["timeline"].toObject()["clips"].toArray()[index].toObject();
}

QJsonObject SimBridge::gallery() const {
    return sim.state()["scene"].toObject()["project"].toObject()["gallery"].toObject();
}
#endif

} // namespace zv::test
