// The tray panel in each state a capture leaves it in, with the plug-in installed, and once with
// the plug-in missing.
#include "app/capture/CaptureAlerts.h"
#include "app/capture/CaptureService.h"
#include "app/capture/TriggerFileManager.h"
#include "app/platform/Notifier.h"
#include "app/platform/PlatformPaths.h"
#include "app/resolve/ResolveConnector.h"
#include "app/shell/MenuBarView.h"
#include "app/windows/widgets/OpenPanels.h"
#include "app/windows/widgets/ShortcutRecorder.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QUuid>

namespace {

// What a panel in a picture stands on besides the context: a capture service that is never run.
class PanelServices : public QObject {
public:
    // service takes references to alerts, notifier and connector. These are declared before it and
    // so are built first.
    PanelServices(ScreenshotContext& context, QObject* parent)
        : QObject(parent), connector(zv::linuxPlatformPaths()),
          service(connector, zv::TriggerFileManager(context.dir().filePath("requests")), alerts,
                  notifier) {}

    // Two instances are made, one used as the notifier and one as the alerts, and both do nothing.
    class Silent : public zv::Notifier, public zv::CaptureAlerts {
    public:
        void notify(const QString&, const QString&) override {}
        bool showOverwriteConfirmation(const QString&) override { return false; }
        zv::PreflightAnswer showPreflightWarning(const QList<zv::PreflightWarning>&) override {
            // Answers every preflight warning with a default PreflightAnswer.
            return {};
        }
        // No capture of these scenes reaches Resolve, so none leaves the grade changed.
        void showCleanupFailure(const QString&) override {}
    };
    class NoPanels : public zv::OpenPanels {
    public:
        // Opens no panel and reports no result for any request.
        std::optional<QString> run(const zv::OpenPanelRequest&, QWidget*) override {
            return std::nullopt;
        }
    };

    Silent alerts;
    Silent notifier;
    NoPanels panels;
    zv::ResolveConnector connector;
    zv::CaptureService service;
};

void installPlugin(ScreenshotContext& context) {
    // The bundle folder is made in the context folder before installPlugin is called.
    QDir().mkpath(context.dir().filePath(QStringLiteral("ZeloVantis.ofx.bundle")));
    context.pluginManager().installPlugin();
}

QWidget* panel(ScreenshotContext& context, const zv::CaptureState& state, bool pluginInstalled,
               bool lutWritten = false) {
    if (pluginInstalled)
        installPlugin(context);
    // The services are a child of holder, and holder becomes the view's child once the view
    // exists, so the services are deleted along with the view.
    auto* holder = new QObject;
    auto* services = new PanelServices(context, holder);
    auto* view = new zv::MenuBarView(
        zv::MenuBarView::Services{context.settings(), services->service, context.pluginManager(),
                                  context.shortcuts(), services->panels},
        QStringLiteral("1.0.0"), QDir::homePath());
    holder->setParent(view);
    // The written LUT is placed under the current output folder, so success and warning panels
    // have a file to refer to.
    if (lutWritten)
        services->service.setLastCapturedFile(
            context.settings().outputDirectory() +
            QStringLiteral("/NightShift_ARRI-Rec709_Day_V003.cube"));
    // The state is set last, after the captured file, so the panel is drawn with both in place.
    services->service.setState(state);
    return view;
}

const bool registered = registerScreenshotScenes({
    {QStringLiteral("panel-idle"),
     [](ScreenshotContext& c) {
         return panel(c, zv::CaptureState::idle(), true);
     }},
    {QStringLiteral("panel-capturing"),
     [](ScreenshotContext& c) {
         return panel(c, zv::CaptureState::capturing(), true);
     }},
    {QStringLiteral("panel-success"),
     [](ScreenshotContext& c) {
         return panel(c, zv::CaptureState::success(QStringLiteral("NightShift_V003.cube")), true,
                      true);
     }},
    {QStringLiteral("panel-warning"),
     [](ScreenshotContext& c) {
         return panel(c,
                      zv::CaptureState::warning(QStringLiteral(
                          "Possible spatial effect: neighbouring cells differ more than a grade "
                          "would make them")),
                      true, true);
     }},
    {QStringLiteral("panel-error"),
     [](ScreenshotContext& c) {
         return panel(c,
                      zv::CaptureState::error(QStringLiteral(
                          "Capture timed out - ensure LUT Generator node is in the chain")),
                      true);
     }},
    {QStringLiteral("panel-error-long-path"),
     [](ScreenshotContext& c) {
         // A name of 260 characters with no place to break a line, as a failure quotes it.
         QString name = QStringLiteral("Feature_Film_2026");
         // Starts at 17 characters and adds 26 each pass: after nine passes it is 251, after ten
         // it is 277. left(255) plus ".cube" gives 260 characters.
         while (name.size() < 255)
             name += QStringLiteral("_Reel_07_Dailies_Version_B");
         const QString path = name.left(255) + QStringLiteral(".cube");
         return panel(c, zv::CaptureState::error(QStringLiteral("Could not write ") + path), true);
     }},
    {QStringLiteral("panel-error-hundred-lines"),
     [](ScreenshotContext& c) {
         // A script's trace as a failure's reason.
         QStringList trace{QStringLiteral("Traceback (most recent call last):")};
         for (int i = 1; i <= 100; ++i)
             trace << QStringLiteral("  File \"/opt/resolve/Modules/step_%1.py\", line %1").arg(i);
         return panel(c, zv::CaptureState::error(trace.join(u'\n')), true);
     }},
    {QStringLiteral("panel-plugin-missing"),
     [](ScreenshotContext& c) {
         return panel(c, zv::CaptureState::idle(), false);
     }},
    {QStringLiteral("panel-quit-waits-for-capture"),
     [](ScreenshotContext& c) {
         // The quit-pending notice is shown over a capture still in progress.
         auto* view = panel(c, zv::CaptureState::capturing(), true);
         static_cast<zv::MenuBarView*>(view)->showQuitPending();
         return view;
     }},
    {QStringLiteral("panel-font-one-size-larger"),
     [](ScreenshotContext& c) {
         // The desktop's font one size larger while this panel lives.
         const QFont desktop = QApplication::font();
         QFont larger = desktop;
         // The desktop font is copied before changing it, and is restored when the view is
         // destroyed.
         larger.setPointSizeF(desktop.pointSizeF() + 1);
         QApplication::setFont(larger);
         QWidget* view = panel(c, zv::CaptureState::idle(), true);
         QObject::connect(view, &QObject::destroyed, [desktop] { QApplication::setFont(desktop); });
         return view;
     }},
    {QStringLiteral("panel-folder-with-a-line-break"),
     [](ScreenshotContext& c) {
         // A line break is added to the output folder, and the plug-in is left missing in this
         // scene.
         c.settings().setOutputDirectory(c.settings().outputDirectory() +
                                         QStringLiteral("/Day\nNight"));
         return panel(c, zv::CaptureState::idle(), false);
     }},
    {QStringLiteral("panel-long-preset-name"),
     [](ScreenshotContext& c) {
         // A preset with a long name and a naming pattern; the other four fields are left empty.
         const zv::NamingPreset preset{QUuid::createUuid(),
                                       QStringLiteral("Feature Film Master Grade"),
                                       QStringLiteral("{show}_{version}"),
                                       {},
                                       {},
                                       {},
                                       {}};
         c.settings().setSavedPresets({preset});
         c.settings().setSelectedPresetId(preset.id);
         return panel(c, zv::CaptureState::idle(), true);
     }},
    {QStringLiteral("panel-shortcut-already-used"),
     [](ScreenshotContext& c) {
         // Ctrl+Shift+L pressed in the Custom Export recorder.
         QWidget* view = panel(c, zv::CaptureState::idle(), true);
         // The view is shown before the simulated click and keys are sent to it.
         view->show();
         for (auto* recorder : view->findChildren<zv::ShortcutRecorder*>()) {
             // Only the recorder for the customExport shortcut gets the click and Ctrl+Shift+L.
             if (recorder->shortcutName() != QStringLiteral("customExport"))
                 continue;
             QTest::mouseClick(recorder, Qt::LeftButton);
             QTest::keyClick(recorder, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
         }
         return view;
     }},
    {QStringLiteral("panel-auto-index-off"),
     [](ScreenshotContext& c) {
         // Auto-increment is off and the output folder is empty in this scene.
         c.settings().setAutoIncrementVersion(false);
         c.settings().setOutputDirectory(QString());
         return panel(c, zv::CaptureState::idle(), true);
     }},
});

} // namespace
