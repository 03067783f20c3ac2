// On test desktops of 800 by 600 and 1920 by 1000, the real ZeloVantis executable's tray panel
// when a failure's reason of many lines fills its banner: the panel keeps to the screen below the
// tray bar and its bottom row takes a click. Only a real desktop shows this: a banner's text wraps
// at the banner's real width there, after the panel's layout has counted it at another.

#include "testing/desktop/DesktopApp.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/DesktopWindows.h"
#include "testing/desktop/TestDesktop.h"
#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QApplication>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using zv::sim::ResolveSimHarness;
using zv::test::DesktopApp;
using zv::test::DesktopWindows;
using zv::test::TestDesktop;

namespace {

constexpr int kWait = DesktopApp::kWait;
// Points of the panel from its bottom edge up and from its left or right edge.
const QPoint kCaptureLut(60, -126);
const QPoint kQuit(-52, -25);

// A reason of this many lines, each long enough to wrap in the panel's banner: a banner's text
// is wrapped at the banner's real width only once the banner has it.
QString reasonOfLines(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QStringLiteral("line %1 of what the colour application said went wrong, long "
                                "enough to wrap in the panel's banner")
                     .arg(line);
    return lines.join(QLatin1Char('\n'));
}

// The demo scene in a stand-in whose switch to the colour page raises with this reason: each
// capture fails with it before any node is touched.
QJsonObject sceneFailingWith(const QString& reason) {
    QJsonObject scene = ResolveSimHarness::demoScene();
    scene.insert(QStringLiteral("raisingWith"),
                 QJsonObject{{QStringLiteral("Resolve.OpenPage"), reason}});
    return scene;
}

qsizetype failuresTold() {
    return TestDesktop::notificationSummaries().count(QStringLiteral("Capture Failed"));
}

// The tray bar: the largest window of the tray program on screen.
QRect trayBar() {
    QRect bar;
    const QString found =
        DesktopWindows::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--class"), QStringLiteral("trayer")});
    for (const QString& window : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRect place = DesktopWindows::geometry(window);
        if (place.width() * place.height() > bar.width() * bar.height())
            bar = place;
    }
    return bar;
}

// Where the X server has the panel once it stays there: a panel that grows is resized and moved
// in more than one step.
QRect settledPlace(const QString& panel) {
    QRect last;
    int unchanged = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QRect now = DesktopWindows::geometry(panel);
            unchanged = now.isValid() && now == last ? unchanged + 1 : 0;
            last = now;
            return unchanged >= 10;
        },
        kWait);
    return last;
}

std::string described(const QRect& r) {
    return QStringLiteral("%1x%2 at (%3, %4)")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y())
        .toStdString();
}

// The panel, with everything on it (the gear and Quit at its bottom, Show in Files and Custom
// Export above them), is on the screen and leaves the tray bar's band across it free.
void expectOnTheScreen(const QString& panel, const DesktopApp& app, const char* when) {
    const QRect place = settledPlace(panel);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect bar = trayBar();
    ASSERT_FALSE(bar.isEmpty()) << "the tray bar is on screen; " << app.onScreen();
    const QRect band(screen.left(), bar.top(), screen.width(), bar.height());
    EXPECT_TRUE(screen.contains(place))
        << when << ": the panel (" << described(place) << ") is on the screen ("
        << described(screen) << "); " << app.onScreen();
    EXPECT_FALSE(place.intersects(band))
        << when << ": the panel (" << described(place) << ") leaves the tray bar's band ("
        << described(band) << ") free; " << app.onScreen();
}

} // namespace

// The failure comes while the panel is open, from its own "Capture LUT", or while it is closed,
// from the shortcut, before the panel's first opening.
TEST(TrayPanelOnTheDesktop, KeepsToTheScreenWhenAFailureOfManyLinesFillsItsBanner) {
    for (const int lines : {10, 100}) {
        for (const bool whileOpen : {true, false}) {
            SCOPED_TRACE(QStringLiteral("a reason of %1 lines arriving while the panel is %2")
                             .arg(lines)
                             .arg(whileOpen ? QStringLiteral("open") : QStringLiteral("closed"))
                             .toStdString());
            ResolveSimHarness sim(sceneFailingWith(reasonOfLines(lines)));
            ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
            DesktopApp app(QStringLiteral(ZV_APP_EXECUTABLE));
            // Notifications of earlier runs are closed first, so none covers the tray icon.
            const qsizetype toldBefore = failuresTold();
            app.store({{QStringLiteral("hasCompletedSetup"), true},
                       {QStringLiteral("resolveAppPath"), sim.appPath()},
                       {QStringLiteral("outputDirectory"), app.outputFolder()}});
            ASSERT_TRUE(app.launch(sim.tempFolder()));

            QString panel;
            if (whileOpen) {
                panel = app.openPanel();
                ASSERT_FALSE(panel.isEmpty());
                expectOnTheScreen(panel, app, "as it opens");
                ASSERT_TRUE(DesktopWindows::click(panel, kCaptureLut));
            } else {
                ASSERT_FALSE(app.trayIcon().isEmpty()) << app.onScreen();
                ASSERT_TRUE(
                    TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return failuresTold() == toldBefore + 1; }, 60000))
                << "the capture fails; " << app.onScreen();
            if (!whileOpen) {
                panel = app.openPanel();
                ASSERT_FALSE(panel.isEmpty());
            }
            expectOnTheScreen(panel, app, "with the reason shown");

            ASSERT_TRUE(DesktopWindows::click(panel, kQuit));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !app.running(); }, kWait))
                << "\"Quit\" at the panel's bottom takes the click and ends the application; "
                << app.onScreen();
        }
    }
}

int main(int argc, char** argv) {
    return zv::test::runOnTestDesktop<QApplication>(argc, argv);
}
