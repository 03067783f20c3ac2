#include "app/shell/AppShell.h"

#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/platform/FileRevealer.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/resolve/PluginManager.h"
#include "app/shell/MenuBarView.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/WindowServices.h"
#include "app/windows/settings/SettingsView.h"
#include "app/windows/setup/SetupWizardView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdlib>

namespace zv {

const QString AppShell::captureLutName = QStringLiteral("captureLut");
const QString AppShell::customExportName = QStringLiteral("customExport");

namespace {

// The macOS key codes of L and K, with Command+Shift in the stored modifier bits.
constexpr int kKeyL = 37;
constexpr int kKeyK = 40;
constexpr int kCommandShift = 0x100 | 0x200;

} // namespace

Shortcut AppShell::captureLutDefault() {
    return Shortcut{kKeyL, kCommandShift};
}

Shortcut AppShell::customExportDefault() {
    return Shortcut{kKeyK, kCommandShift};
}

void checkResolveAppPath(CaptureSettings& settings) {
    const QString path = settings.resolveAppPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        settings.detectResolveApp();
}

AppShell::AppShell(const ShellServices& services, QString version, QString homeDirectory,
                   TrayPanel::Mode mode, QObject* parent)
    : QObject(parent), m_services(services),
      m_setupLaunch(services.settings, [this] { openWindow(QStringLiteral("setup")); }),
      m_delegate(*this, m_services.shortcuts, m_services.pluginManager) {
    const WindowServices windowServices{m_services.settings, m_services.shortcuts,
                                        m_services.updates, m_services.panels,
                                        m_services.pluginManager};
    // Each opening of the settings window starts afresh: General in front, no preset selected.
    m_windows.add(
        QStringLiteral("settings"), [windowServices] { return new SettingsView(windowServices); },
        WindowRegistry::OnClose::discard);
    m_windows.add(QStringLiteral("setup"),
                  [windowServices] { return new SetupWizardView(windowServices); });

    auto* panel = new MenuBarView(
        MenuBarView::Services{m_services.settings, m_services.captureService,
                              m_services.pluginManager, m_services.shortcuts, m_services.panels},
        std::move(version), std::move(homeDirectory));
    panel->setCanCheckForUpdates(m_services.updates.canCheckForUpdates());
    m_trayPanel = std::make_unique<TrayPanel>(panel, mode);
    connect(m_trayPanel.get(), &TrayPanel::iconShown, &m_setupLaunch,
            &SetupLaunchMenuBarIcon::iconAppeared);
    connectPanel();
}

AppShell::~AppShell() = default;

MenuBarView& AppShell::panel() {
    return *m_trayPanel->panel();
}

void AppShell::connectPanel() {
    MenuBarView* view = m_trayPanel->panel();
    connect(view, &MenuBarView::captureRequested, this, &AppShell::requestCapture);
    connect(view, &MenuBarView::customExportRequested, this, [this] {
        delayedWindowAction([this] {
            if (m_services.showCustomExport)
                m_services.showCustomExport();
        });
    });
    connect(view, &MenuBarView::settingsRequested, this,
            [this] { delayedWindowAction([this] { openWindow(QStringLiteral("settings")); }); });
    connect(view, &MenuBarView::checkForUpdatesRequested, this,
            [this] { delayedWindowAction([this] { m_services.updates.checkForUpdates(); }); });
    connect(
        view, &MenuBarView::installPluginRequested, this,
        [this] { m_services.pluginManager.installPlugin(); }, Qt::QueuedConnection);
    connect(
        view, &MenuBarView::showPluginsFolderRequested, this,
        [this] { m_services.pluginManager.openPluginsFolder(); }, Qt::QueuedConnection);
    connect(
        view, &MenuBarView::showLastCaptureRequested, this,
        [this](const QString& file) { m_services.revealer.revealFile(file); },
        Qt::QueuedConnection);
    connect(view, &MenuBarView::quitRequested, this, &AppShell::quit, Qt::QueuedConnection);
}

void AppShell::start() {
    checkResolveAppPath(m_services.settings);
    // The shortcuts are held before the icon shows: the icon on screen says the application is
    // ready, and a shortcut pressed at once must reach it. (The tray embeds the icon on its own
    // time, which may come before this function returns.)
    m_delegate.applicationDidFinishLaunching();
    m_trayPanel->show();
}

QWidget* AppShell::openWindow(const QString& id) {
    return m_windows.open(id);
}

void AppShell::requestCapture() {
    // The capture service itself ignores a capture asked for while one runs.
    QMetaObject::invokeMethod(
        this, [this] { m_services.captureService.capture(m_services.settings); },
        Qt::QueuedConnection);
}

void AppShell::requestCustomExport() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_services.showCustomExport)
                m_services.showCustomExport();
        },
        Qt::QueuedConnection);
}

void AppShell::quit() {
    if (m_services.captureService.state().kind() != CaptureState::Kind::capturing) {
        terminate();
        return;
    }
    // An alert waiting for an answer would keep the application until someone gave one (at a
    // logout, until the session is killed): it is answered "Cancel", and the capture ends as a
    // cancelled one does.
    m_services.captureService.cancelAlerts();
    if (m_quitting)
        return;
    m_quitting = true;
    panel().showQuitPending();
    // Ending the event loops now would end the capture's wait as well, with the HALD node on;
    // ending when its state changes would drop its outcome before it is told.
    connect(&m_services.captureService, &CaptureService::captureEnded, this, [this] {
        QMetaObject::invokeMethod(this, &AppShell::terminate, Qt::QueuedConnection);
    });
}

void AppShell::terminate() {
    const int status = m_services.captureService.lastCleanupFailed() ? EXIT_FAILURE : EXIT_SUCCESS;
    if (m_services.terminate)
        m_services.terminate(status);
    else
        QCoreApplication::exit(status);
}

void AppShell::delayedWindowAction(std::function<void()> step) {
    m_trayPanel->dismissPopup();
    QTimer::singleShot(kWindowActionDelay, this, std::move(step));
}

} // namespace zv
