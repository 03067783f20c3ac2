/*
 * Keeps the OFX plug-in's install state. The constructor and checkPluginStatus look at the target
 * path, and installPlugin links the carried bundle there. Every write to isPluginInstalled_ or
 * installError_ goes through setInstalled or setInstallError, and each of those emits changed.
 * Installation first works directly through std::filesystem, using error codes so nothing throws.
 * It hands the whole job to the admin runner's privileged command when the plug-in folder cannot
 * be created or written. formatInstallError builds each error text and always ends it with the
 * plug-in folder as a manual fallback.
 */
#include "app/resolve/PluginManager.h"

#include "app/platform/PlatformPaths.h"
#include "app/platform/SystemAdminRunner.h"
#include "app/platform/SystemFileRevealer.h"
#include "app/resolve/PluginInstallCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace zv {

namespace fs = std::filesystem;

// The bundle's file name, joined to the plug-in folder to make the install target.
const QString PluginManager::pluginName = QStringLiteral("ZeloVantis.ofx.bundle");

namespace {

// Converts through the UTF-8 bytes that toStdString returns.
fs::path fsPath(const QString& path) {
    return fs::path(path.toStdString());
}

QString describe(const std::error_code& error) {
    return QString::fromStdString(error.message());
}

} // namespace

PluginManager::PluginManager(QString ofxPluginsPath, QString embeddedBundlePath,
                             AdminRunner& adminRunner, FileRevealer& revealer, QObject* parent)
    : QObject(parent), ofxPluginsPath_(std::move(ofxPluginsPath)),
      embeddedBundlePath_(std::move(embeddedBundlePath)), adminRunner_(adminRunner),
      revealer_(revealer) {
    // Reads the state once at construction, so isPluginInstalled is current before any view asks;
    // this emission happens before anyone can have connected.
    checkPluginStatus();
}

PluginManager& PluginManager::shared() {
    // Never destroyed, like the other shared services: views may ask until the process ends.
    static SystemAdminRunner adminRunner;
    // Built on the first call only; the build-tree bundle path is compiled in as
    // ZV_BUILD_TREE_PLUGIN_BUNDLE.
    static PluginManager* const instance =
        new PluginManager(platformPaths().ofxPluginsPath,
                          carriedBundlePath(QCoreApplication::applicationDirPath(),
                                            QStringLiteral(ZV_BUILD_TREE_PLUGIN_BUNDLE)),
                          adminRunner, SystemFileRevealer::shared());
    return *instance;
}

QString PluginManager::carriedBundlePath(const QString& applicationDir,
                                         const QString& buildTreeBundle) {
    // Example: applicationDir /opt/zv/bin gives /opt/zv/share/zelovantis/ZeloVantis.ofx.bundle,
    // since cleanPath folds the "bin/..".
    const QString installed =
        QDir::cleanPath(applicationDir + QStringLiteral("/../share/zelovantis/") + pluginName);
    if (QFileInfo(installed).isDir())
        return installed;
    // An empty build-tree path counts as absent.
    if (!buildTreeBundle.isEmpty() && QFileInfo(buildTreeBundle).isDir())
        return buildTreeBundle;
    return installed;
}

QString PluginManager::installedPluginPath() const {
    return ofxPluginsPath_ + QLatin1Char('/') + pluginName;
}

// Checked on each call, so a bundle added or removed after start is seen at the next install; a
// path that exists but is a file counts as absent.
std::optional<QString> PluginManager::embeddedPluginPath() const {
    if (embeddedBundlePath_.isEmpty() || !QFileInfo(embeddedBundlePath_).isDir())
        return std::nullopt;
    return embeddedBundlePath_;
}

void PluginManager::checkPluginStatus() {
    // The error code keeps exists from throwing; on error it yields false, so a target that cannot
    // be examined reads as not installed.
    std::error_code error;
    setInstalled(fs::exists(fsPath(installedPluginPath()), error));
}

void PluginManager::installPlugin() {
    const std::optional<QString> embedded = embeddedPluginPath();
    if (!embedded) {
        setInstallError(QStringLiteral("OFX plugin not found in app bundle"));
        return;
    }

    std::error_code error;
    // create_directories reports no error when the folder already exists, so in the usual case the
    // writable check decides; either failure hands the install to the administrator.
    fs::create_directories(fsPath(ofxPluginsPath_), error);
    if (error || !QFileInfo(ofxPluginsPath_).isWritable()) {
        installPluginWithPrivileges(*embedded);
        return;
    }

    // Looked at without following a link: a link left behind by a moved application points
    // nowhere, and it still takes the name the new link needs.
    const fs::path target = fsPath(installedPluginPath());
    if (fs::exists(fs::symlink_status(target, error))) {
        // remove_all removes a link itself, not what it points to, as well as a whole folder left
        // at the target.
        fs::remove_all(target, error);
        if (error) {
            setInstallError(formatInstallError(QStringLiteral("remove existing plugin"),
                                               installedPluginPath(), describe(error)));
            return;
        }
    }

    // The link points at the carried bundle's path exactly as given; create_symlink fails if
    // anything is still at the target.
    fs::create_symlink(fsPath(*embedded), target, error);
    if (error) {
        setInstallError(formatInstallError(QStringLiteral("create symlink"), installedPluginPath(),
                                           describe(error)));
        return;
    }
    // Success sets installed and clears any earlier error, emitting changed twice.
    setInstalled(true);
    setInstallError(std::nullopt);
}

void PluginManager::installPluginWithPrivileges(const QString& embeddedPath) {
    // Waits for the runner's result; the result's message, when present, becomes the reason in the
    // stored error.
    const AdminResult result = adminRunner_.run(
        privilegedInstallCommand(ofxPluginsPath_, installedPluginPath(), embeddedPath));
    switch (result.outcome) {
    case AdminResult::Outcome::succeeded:
        setInstalled(true);
        setInstallError(std::nullopt);
        // Re-reads the target after reporting success, which turns installed false again if
        // nothing usable is there, for example a link to a bundle path that does not exist.
        checkPluginStatus();
        return;
    case AdminResult::Outcome::unavailable:
        // The runner's words say what is missing (no pkexec, say); the fixed text is only for
        // a runner that has none.
        setInstallError(formatInstallError(
            QStringLiteral("create installation script"), installedPluginPath(),
            result.message.isEmpty() ? QStringLiteral("Failed to create installation script")
                                     : result.message));
        return;
    // A failure and a cancelled prompt share one text; only the runner's message, when it gives
    // one, tells them apart.
    case AdminResult::Outcome::failed:
    case AdminResult::Outcome::cancelled:
        setInstallError(formatInstallError(
            QStringLiteral("install plugin with administrator privileges"), installedPluginPath(),
            result.message.isEmpty() ? QStringLiteral("Unknown AppleScript error")
                                     : result.message));
        return;
    }
}

void PluginManager::openPluginsFolder() {
    revealer_.revealFolder(ofxPluginsPath_);
}

QString PluginManager::formatInstallError(const QString& action, const QString& targetPath,
                                          const QString& details) const {
    // For action "create symlink" the text reads "Cannot create symlink at: <target>", then
    // "Reason: <details>", a blank line and the advice naming ofxPluginsPath_.
    return QStringLiteral("Cannot ") + action + QStringLiteral(" at: ") + targetPath +
           QStringLiteral("\nReason: ") + details +
           QStringLiteral("\n\nIf needed, create this folder manually and try again:\n") +
           ofxPluginsPath_;
}

void PluginManager::setInstalled(bool installed) {
    // Emits even when the value is unchanged, so every call reaches listeners.
    isPluginInstalled_ = installed;
    emit changed();
}

void PluginManager::setInstallError(std::optional<QString> error) {
    installError_ = std::move(error);
    emit changed();
}

} // namespace zv
