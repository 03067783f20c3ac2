// The custom-export window on first use, filled in, and with a rule that fails.
#include "app/capture/CaptureAlerts.h"
#include "app/capture/CaptureService.h"
#include "app/platform/Notifier.h"
#include "app/resolve/ResolveConnector.h"
#include "app/shell/CustomExportView.h"
#include "app/shell/CustomExportWindowController.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QVBoxLayout>

namespace {

// A capture service that is never asked to capture: the form only reads its state.
zv::CaptureService& idleService() {
    // Answers every confirmation with no and every preflight warning with cancel, and drops
    // failures and notifications, so nothing waits on a user.
    struct Quiet : zv::CaptureAlerts, zv::Notifier {
        bool showOverwriteConfirmation(const QString&) override { return false; }
        zv::PreflightAnswer showPreflightWarning(const QList<zv::PreflightWarning>&) override {
            return {zv::PreflightChoice::cancel, false};
        }
        void showCleanupFailure(const QString&) override {}
        void notify(const QString&, const QString&) override {}
    };
    // These statics are built on first use and shared by every scene; trigger files would go under
    // the system temp folder.
    static Quiet quiet;
    static zv::ResolveConnector connector(zv::linuxPlatformPaths());
    static zv::CaptureService service(connector, zv::TriggerFileManager(QDir::tempPath()), quiet,
                                      quiet);
    return service;
}

// The window's content as the controller lays it out.
QWidget* window(ScreenshotContext& c) {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Custom Export"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view is a child of window, so it is destroyed along with it.
    auto* view = new zv::CustomExportView(
        c.settings(), idleService(), c.services().panels, [] {}, [] {}, nullptr, window);
    // placeForm puts the view into the window the way the controller does for the real window.
    zv::CustomExportWindowController::placeForm(*window, *view);
    return window;
}

QWidget* firstUse(ScreenshotContext& c) {
    return window(c);
}

QWidget* filledIn(ScreenshotContext& c) {
    // Settings are written before window(c) builds the view, so the form starts filled in.
    c.settings().rememberCustomExportOutputDirectory(QDir::homePath() +
                                                     QStringLiteral("/LUTs/Feature/Dailies"));
    c.settings().rememberCustomExportLutControls(zv::LutQualityOption::high65, 6, false);
    return window(c);
}

QWidget* drxWithoutFolder(ScreenshotContext& c) {
    c.settings().rememberCustomExportOutputDirectory(QDir::homePath() + QStringLiteral("/LUTs"));
    c.settings().rememberCustomExportDrxChoice(true);
    // The .drx choice is on with an empty .drx folder, which is the rule that fails.
    c.settings().setDrxOutputDirectory(QString());
    return window(c);
}

QWidget* folderWithALineBreak(ScreenshotContext& c) {
    // The folder name holds a line break, to show how the form draws it.
    c.settings().rememberCustomExportOutputDirectory(QDir::homePath() +
                                                     QStringLiteral("/LUTs/Reel\n07"));
    return window(c);
}

// Registration runs during static initialisation; the bool exists only to hold the call's result.
const bool registered = registerScreenshotScenes({
    {QStringLiteral("custom-export-first-use"), firstUse},
    {QStringLiteral("custom-export-filled-in"), filledIn},
    {QStringLiteral("custom-export-drx-without-folder"), drxWithoutFolder},
    {QStringLiteral("custom-export-folder-with-a-line-break"), folderWithALineBreak},
});

} // namespace
