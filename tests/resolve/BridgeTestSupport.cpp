#include "BridgeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace zv::test {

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
    return BridgeLimits{scriptTimeout, 30s, 30s};
}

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

PlugInThread::PlugInThread(QString requestPath, bool consume)
    : m_thread([this, path = std::move(requestPath), consume] {
          while (!m_done) {
              QFile request(path);
              if (request.size() > 0) {
                  m_seen = true;
                  if (consume && request.open(QIODevice::ReadOnly)) {
                      m_received = request.readAll();
                      request.remove();
                  }
                  return;
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
      }) {}

QString writeFakeLibrary(const QString& root, const QByteArray& body) {
    return writeFile(root, QStringLiteral("fake/fusionscript.py"), body);
}

#ifdef ZV_BRIDGE_WITH_SIM
namespace {

QJsonObject parsedScene(const char* text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test scene: %s", qPrintable(error.errorString()));
    return document.object();
}

} // namespace

SimBridge::SimBridge(const char* scene, BridgeLimits limits, const QString& python)
    : sim(parsedScene(scene)), connector(bridgePaths(sim.folder(), {python}), limits),
      m_requestPath(sim.state().value("requestPath").toString()) {
    connector.findInterpreter(QString());
}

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

QJsonObject SimBridge::clip(int index) const {
    const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
    return project["timeline"].toObject()["clips"].toArray()[index].toObject();
}

QJsonObject SimBridge::gallery() const {
    return sim.state()["scene"].toObject()["project"].toObject()["gallery"].toObject();
}
#endif

} // namespace zv::test
