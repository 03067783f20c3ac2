#include "app/shell/ZeloVantisApp.h"

#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/capture/MessageBoxCaptureAlerts.h"
#include "app/platform/DesktopNotifier.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/platform/SystemFileRevealer.h"
#include "app/platform/TrayNotifier.h"
#include "app/resolve/PluginManager.h"
#include "app/resolve/ResolveConnector.h"
#include "app/shell/AppShell.h"
#include "app/shell/CustomExportWindowController.h"
#include "app/shell/FolderNotOpenedNotice.h"
#include "app/shell/ShortcutProblemReport.h"
#include "app/shell/UpdaterService.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <chrono>

namespace zv {

namespace {

// How long an ending application waits for its last messages to reach the notification service
// (which answers within moments when it runs at all).
constexpr std::chrono::seconds kLastMessagesLimit{5};

// The one way the application tells the user something outside its windows. Where the desktop
// has no notification service, the tray icon's balloon says it; the shell hands TrayNotifier its
// icon.
DesktopNotifier& desktopNotifier() {
    static DesktopNotifier notifier(QDBusConnection::sessionBus(), &TrayNotifier::shared());
    return notifier;
}

// Ends the event loop once the messages given so far (a capture's outcome above all) have been
// handed to the desktop: ending at once would drop them on their way.
void terminateAfterLastMessages(int exitStatus) {
    desktopNotifier().whenHandedOver([exitStatus] { QCoreApplication::exit(exitStatus); });
    QTimer::singleShot(kLastMessagesLimit, qApp,
                       [exitStatus] { QCoreApplication::exit(exitStatus); });
}

} // namespace

CaptureService& CaptureService::shared() {
    static MessageBoxCaptureAlerts alerts;
    // The wait is read once, as the service is made.
    static CaptureService* const instance =
        new CaptureService(ResolveConnector::shared(), TriggerFileManager(), alerts,
                           desktopNotifier(), CaptureSettings::shared().consumptionTimeout());
    return *instance;
}

struct ZeloVantisApp::Parts {
    FileDialogOpenPanels panels;
    GlobalShortcuts shortcuts{CaptureSettings::openUserStore()};
    std::unique_ptr<AppShell> shell;
};

ZeloVantisApp::ZeloVantisApp() : m_parts(std::make_unique<Parts>()) {
    ShellServices services{CaptureSettings::shared(),
                           CaptureService::shared(),
                           PluginManager::shared(),
                           m_parts->shortcuts,
                           UpdaterService::shared(),
                           m_parts->panels,
                           SystemFileRevealer::shared(),
                           [] {
                               CustomExportWindowController::shared().show();
                           },
                           terminateAfterLastMessages};
    m_parts->shell = std::make_unique<AppShell>(
        services, QCoreApplication::applicationVersion(), QDir::homePath(),
        QSystemTrayIcon::isSystemTrayAvailable() ? TrayPanel::Mode::tray : TrayPanel::Mode::window);
    TrayNotifier::shared().setIcon(m_parts->shell->trayPanel().trayIcon());
    SystemFileRevealer::shared().setFailureReport(showFolderNotOpened);
    reportShortcutProblems(m_parts->shortcuts, desktopNotifier());
}

ZeloVantisApp::~ZeloVantisApp() = default;

void ZeloVantisApp::start() {
    m_parts->shell->start();
}

void ZeloVantisApp::showPanel() {
    m_parts->shell->trayPanel().openPanel();
}

void ZeloVantisApp::quit() {
    m_parts->shell->quit();
}

} // namespace zv
