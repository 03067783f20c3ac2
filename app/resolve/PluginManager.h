#pragma once

#include "app/platform/AdminRunner.h"
#include "app/platform/FileRevealer.h"

#include <QObject>
#include <QString>
#include <optional>

namespace zv {

// Installs the OFX plug-in by linking the bundle that the application carries into the system's
// OFX plug-in folder, asking for administrator rights when that folder cannot be created or
// written; tells whether the plug-in is installed and keeps the text of the last failed attempt.
// Everything runs on the calling (UI) thread; an administrator prompt included.
class PluginManager : public QObject {
    Q_OBJECT

public:
    static const QString pluginName;

    // `ofxPluginsPath`: the system's OFX plug-in folder (from the platform table).
    // `embeddedBundlePath`: where the application carries the plug-in bundle; looked at anew at
    // each installation. Runs checkPluginStatus(). Runner and revealer must outlive the manager.
    PluginManager(QString ofxPluginsPath, QString embeddedBundlePath, AdminRunner& adminRunner,
                  FileRevealer& revealer, QObject* parent = nullptr);

    // The application's instance, made at first use: the platform's plug-in folder, the bundle
    // the application carries, the system's administrator runner and file manager. Main thread
    // only.
    static PluginManager& shared();

    // Where an application whose executable lies in applicationDir carries the bundle:
    // <prefix>/share/zelovantis/ beside an installed <prefix>/bin, else buildTreeBundle (a
    // program run from the build tree). The installed place when neither exists, so that an
    // install then says the bundle is missing.
    static QString carriedBundlePath(const QString& applicationDir, const QString& buildTreeBundle);

    bool isPluginInstalled() const { return isPluginInstalled_; }
    std::optional<QString> installError() const { return installError_; }

    QString ofxPluginsPath() const { return ofxPluginsPath_; }
    QString installedPluginPath() const;
    // The carried bundle, absent when the application does not hold it.
    std::optional<QString> embeddedPluginPath() const;

    // Installed means something usable is at the target: a link whose destination is gone counts
    // as nothing there. Leaves installError alone.
    void checkPluginStatus();
    // Never throws; reports through isPluginInstalled and installError only.
    void installPlugin();
    // Opens a file-manager window on the plug-in folder.
    void openPluginsFolder();

    // The text stored in installError for a failed step.
    QString formatInstallError(const QString& action, const QString& targetPath,
                               const QString& details) const;

signals:
    // After isPluginInstalled or installError was written.
    void changed();

private:
    void installPluginWithPrivileges(const QString& embeddedPath);
    void setInstalled(bool installed);
    void setInstallError(std::optional<QString> error);

    QString ofxPluginsPath_;
    QString embeddedBundlePath_;
    AdminRunner& adminRunner_;
    FileRevealer& revealer_;
    bool isPluginInstalled_ = false;
    std::optional<QString> installError_;
};

} // namespace zv
