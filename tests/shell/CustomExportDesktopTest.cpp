// On the test desktop: Ctrl+Shift+K opens the custom-export window through a real key grab, and
// its Export (Return) runs a capture through the stand-in for the colour application and the
// real plug-in bundle; the written LUT is the scene's grade and the desktop shows the
// notification.

#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/platform/DesktopNotifier.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/resolve/ResolveConnector.h"
#include "app/shell/CustomExportWindowController.h"
#include "app/windows/widgets/OpenPanels.h"
#include "testing/cubefile/CubeFile.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/TestDesktop.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SimPlatformPaths.h"
#include "tests/capture/CaptureFakes.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace zv;
using namespace std::chrono_literals;
using sim::ResolveSimHarness;
using test::TestDesktop;

namespace {

// An OpenPanels that answers every request with no folder; this test never needs the chooser,
// because the export folder comes from the folder remembered in settings.
class NoPanels : public OpenPanels {
public:
    std::optional<QString> run(const OpenPanelRequest&, QWidget*) override { return {}; }
};

// The largest difference between the LUT and the grade over the lattice points both share.
double differenceFromGrade(const QString& lutPath, const QString& gradePath) {
    // Both files are parsed as cube files, and only the lattice points they share are compared, so
    // the LUT and the grade need not have the same size.
    return test::largestDifferenceOnSharedLattice(test::CubeFile::read(lutPath.toStdString()),
                                                  test::CubeFile::read(gradePath.toStdString()));
}

} // namespace

TEST(CustomExportOnTheDesktop, TheShortcutOpensTheWindowAndExportWritesTheGrade) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const PlatformPaths paths = test::simPlatformPaths(sim);
    const QString requestFolder =
        QFileInfo(sim.state().value("requestPath").toString()).absolutePath();

    QTemporaryDir dir;
    QTemporaryDir output;
    const QString store = dir.filePath(QStringLiteral("settings.ini"));
    // Settings and shortcuts below open the same ini file, so both read one store for the whole
    // test.
    CaptureSettings settings(std::make_unique<QSettings>(store, QSettings::IniFormat), paths);
    settings.setResolveAppPath(sim.appPath());
    settings.setShowName(QStringLiteral("Desk"));
    settings.setPreflightScanEnabled(false);
    // The custom export's folder is remembered from an earlier export.
    settings.rememberCustomExportOutputDirectory(output.path());
    // These remembered controls (standard33, precision 6, no clamp) become the window's starting
    // values, so the export runs with them without the test touching any control.
    settings.rememberCustomExportLutControls(LutQualityOption::standard33, 6, false);

    ResolveConnector connector(paths);
    test::ScriptedCaptureAlerts alerts;
    DesktopNotifier notifier(QDBusConnection::sessionBus());
    // Captures time out after 30 seconds here; the wait for a finished state below allows 60
    // seconds.
    CaptureService service(connector, TriggerFileManager(requestFolder), alerts, notifier, 30s);
    NoPanels panels;
    CustomExportWindowController controller(settings, service, panels);

    GlobalShortcuts shortcuts(std::make_unique<QSettings>(store, QSettings::IniFormat));
    shortcuts.declare(QStringLiteral("customExport"), {40, 768});
    // The window is shown on key release, so the xdotool press below has to reach the real key
    // grab for the window to open at all.
    shortcuts.onKeyUp(QStringLiteral("customExport"), [&] { controller.show(); });

    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.window() && QApplication::activeWindow() == controller.window(); },
        10000))
        << "the window opens and comes to the front";
    // The name is generated with the same settings the window uses, and before Export is pressed,
    // so it is the name the written LUT is expected to carry.
    const QString name = settings.generateFilename();

    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    // Success, error and warning all end the wait; the expectation below then reports which one it
    // was, with the service's message if it was not success.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto kind = service.state().kind();
            return kind == CaptureState::Kind::success || kind == CaptureState::Kind::error ||
                   kind == CaptureState::Kind::warning;
        },
        60000));
    EXPECT_EQ(service.state(), CaptureState::success(name + QStringLiteral(".cube")))
        << service.state().message().toStdString();
    // The window is expected to be closed once the export has run.
    EXPECT_EQ(controller.window(), nullptr);
    const QString lut = output.filePath(name + QStringLiteral(".cube"));
    // The written LUT must match the scene's grade to within 1e-4 at every shared lattice point.
    EXPECT_LE(differenceFromGrade(lut, ResolveSimHarness::demoFolder() +
                                           QStringLiteral("/warm-grade.cube")),
              1e-4);
    // The desktop notification can arrive after the capture state changes, so its summary is
    // polled for up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return TestDesktop::notificationSummaries().contains(QStringLiteral("LUT Captured"));
        },
        5000));
}

int main(int argc, char** argv) {
    // Runs the gtest cases inside a QApplication on the test desktop, which the key grab and
    // xdotool need.
    return zv::test::runOnTestDesktop<QApplication>(argc, argv);
}
