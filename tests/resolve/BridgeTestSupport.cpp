#include "BridgeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return BridgeLimits{scriptTimeout, 2s, 5s};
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

QString writeFakeLibrary(const QString& root, const QByteArray& body) {
    return writeFile(root, QStringLiteral("fake/fusionscript.py"), body);
}

} // namespace zv::test
