#pragma once

#include "app/shell/AppDelegate.h"
#include "app/shell/SetupLaunchMenuBarIcon.h"
#include "app/shell/TrayPanel.h"
#include "app/shell/WindowRegistry.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// The application above its services: the tray icon and panel, the windows by identifier, the
// two global shortcuts and what their key-up starts, the first-run setup window and the start-up
// steps in their order. It is built over references, so tests give it their own settings store
// and fakes; the composition root (ZeloVantisApp) gives it the shared services.
//
// Work that can run long (a capture, the installer) starts through a queued call, so the click or
// key handler that asked for it has returned before it runs, and a window closed meanwhile cannot
// pull anything from under it.
namespace zv {

class CaptureService;
class CaptureSettings;
class FileRevealer;
class GlobalShortcuts;
class OpenPanels;
class PluginManager;
class UpdateControls;
struct Shortcut;

struct ShellServices {
    CaptureSettings& settings;
    CaptureService& captureService;
    PluginManager& pluginManager;
    GlobalShortcuts& shortcuts;
    UpdateControls& updates;
    OpenPanels& panels;
    FileRevealer& revealer;
    // Opens the custom-export window over the shared settings and capture service.
    std::function<void()> showCustomExport;
    // Ends the application with this exit status; none ends the event loop with it.
    std::function<void(int exitStatus)> terminate = {};
};

class AppShell : public QObject {
    Q_OBJECT
public:
    // The two shortcut names and their defaults (Ctrl+Shift+L and Ctrl+Shift+K here).
    static const QString captureLutName;
    static const QString customExportName;
    static Shortcut captureLutDefault();
    static Shortcut customExportDefault();
    // The pause between closing the panel and opening the window it asked for.
    static constexpr std::chrono::milliseconds kWindowActionDelay{100};

    // version: shown in the panel's header (empty when unknown). mode: whether the panel hangs
    // off a tray icon or is a window of its own.
    AppShell(const ShellServices& services, QString version, QString homeDirectory,
             TrayPanel::Mode mode, QObject* parent = nullptr);
    ~AppShell() override;

    // The start-up steps in order: the stored Resolve path checked, the tray icon shown, then
    // the delegate's applicationDidFinishLaunching().
    void start();

    // Opens "settings" or "setup" and brings the application to the front.
    QWidget* openWindow(const QString& id);

    // What the panel's controls and the shortcuts ask for.
    void requestCapture();
    void requestCustomExport();
    // Ends the application; a capture under way is let finish first, so the HALD node is
    // switched off again, its alerts answered "Cancel".
    void quit();

    WindowRegistry& windows() { return m_windows; }
    TrayPanel& trayPanel() { return *m_trayPanel; }
    MenuBarView& panel();
    const SetupLaunchMenuBarIcon& setupLaunch() const { return m_setupLaunch; }

private:
    // Closes the popup, then runs step on the event loop a moment later.
    void delayedWindowAction(std::function<void()> step);
    // Ends the application: with a failure status when the last capture left the grade changed,
    // so that a session that started it sees more than a status of success.
    void terminate();
    void connectPanel();

    ShellServices m_services;
    WindowRegistry m_windows;
    std::unique_ptr<TrayPanel> m_trayPanel;
    SetupLaunchMenuBarIcon m_setupLaunch;
    AppDelegate m_delegate;
    bool m_quitting = false;
};

// When the stored application path is empty or names nothing that exists, looks for Resolve
// again; a path to anything that exists stays as it is.
void checkResolveAppPath(CaptureSettings& settings);

} // namespace zv
