// On the test desktop, the real ZeloVantis executable with a settings store of its own: the first
// launch, the tray icon and its panel, a capture through the stand-in for the colour application,
// the settings window, the setup wizard, the global shortcuts with each of its windows focused, a
// second launch and quitting. The program is driven from outside, as a user would: xdotool for
// the mouse and keys, the window manager's close request, pictures of the panel's status
// indicator as the X server shows it, and what the program leaves in its settings and output
// folders.

#include "app/capture/CaptureService.h"
#include "app/capture/TriggerFileManager.h"
#include "testing/cubefile/CubeFile.h"
#include "testing/desktop/DesktopApp.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/DesktopWindows.h"
#include "testing/desktop/KeyRepeat.h"
#include "testing/desktop/TestDesktop.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "tests/QtPrinting.h"
#include "tests/ScopedEnvironment.h"
#include "tests/resolve-sim/PythonRun.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

using zv::sim::ResolveSimHarness;
using zv::test::DesktopApp;
using zv::test::DesktopWindows;
using zv::test::KeyRepeat;
using zv::test::TestDesktop;

namespace {

constexpr int kWait = DesktopApp::kWait;
// How long the program waits for the plug-in to take a capture request in these tests, instead
// of its own 5 s.
constexpr int kWaitForThePlugIn = 60000;
// How long the stand-in is held while the spinner is looked for: well inside the program's limit
// for an answer, whatever the load.
constexpr int kHoldForSpinner = 1000;

// The largest difference between the LUT and the grade over the lattice points both share.
double differenceFromGrade(const QString& lutPath, const QString& gradePath) {
    return zv::test::largestDifferenceOnSharedLattice(
        zv::test::CubeFile::read(lutPath.toStdString()),
        zv::test::CubeFile::read(gradePath.toStdString()));
}

// Points of the panel, from its bottom edge up (what sits above them changes with the banners
// shown) and from its left or right edge.
const QPoint kCaptureLut(60, -126);
const QPoint kGear(24, -25);
const QPoint kQuit(-52, -25);
const QPoint kShowInFiles(-140, -25);
// The "Next" / "Get Started" button of the setup window, whose size is fixed.
const QPoint kWizardForward(-72, -33);

// The panel's status indicator, at the right end of its header.
QImage indicator(const QString& panel) {
    const QImage shot = DesktopWindows::screenshot(panel);
    return shot.isNull() ? shot : shot.copy(shot.width() - 40, 4, 36, 32);
}

int greenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.green() > 150 && c.red() < 120 && c.blue() < 140 ? 1 : 0;
        }
    return count;
}

// The captures the stand-in has seen: each switches the HALD node on once.
int capturesSeen(const ResolveSimHarness& sim) {
    int switchedOn = 0;
    for (const QJsonObject& call : sim.calls())
        switchedOn += call.value(QStringLiteral("call")).toString() ==
                          QLatin1String("NodeGraph.SetNodeEnabled") &&
                      call.value(QStringLiteral("args")).toArray().at(1).toBool();
    return switchedOn;
}

// Whether a capture of the program is under way: from its start to its end it holds the capture
// lock in its temporary folder, which the program shares with the stand-in. Looked up in the
// system's table of locks, never taken here: a capture starting at that instant would find it
// held and fail.
bool captureUnderWay(const ResolveSimHarness& sim) {
    zv::test::ScopedEnvironment environment;
    environment.set("TMPDIR", QFile::encodeName(sim.tempFolder()).toStdString());
    const zv::TriggerFileManager::FilePath lock = zv::TriggerFileManager().captureLockPath();
    EXPECT_TRUE(lock.ok()) << lock.error.toStdString();
    struct stat st {};
    if (!lock.ok() || ::stat(QFile::encodeName(lock.path).constData(), &st) != 0)
        return false; // no capture has made it yet
    // "1: FLOCK  ADVISORY  WRITE 4242 08:01:131077 0 EOF": the file as device and inode.
    const QByteArray file = QStringLiteral("%1:%2:%3")
                                .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(st.st_ino)
                                .toLatin1();
    QFile locks(QStringLiteral("/proc/locks"));
    EXPECT_TRUE(locks.open(QIODevice::ReadOnly)) << locks.errorString().toStdString();
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[5] == file)
            return true;
    }
    return false;
}

// Keys held down until they are let go, or until the object goes: a step that fails meanwhile
// leaves no key down for the steps and tests after it.
class HeldKeys {
public:
    explicit HeldKeys(QString keys) : m_keys(std::move(keys)) {
        m_down = TestDesktop::xdotool({QStringLiteral("keydown"), m_keys});
    }
    ~HeldKeys() { letGo(); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    bool down() const { return m_down; }
    bool letGo() {
        if (!m_down)
            return false;
        m_down = false;
        return TestDesktop::xdotool({QStringLiteral("keyup"), m_keys});
    }

private:
    QString m_keys;
    bool m_down = false;
};

// Holds the stand-in (SIGSTOP) while it lives, so that a capture stays under way until the test
// has seen what the desktop shows meanwhile; the program waits for the stand-in's answer as it
// would for a busy colour application.
class HeldStandIn {
public:
    explicit HeldStandIn(const ResolveSimHarness& sim) : m_pid(sim.processId()) {
        m_held = m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0;
    }
    ~HeldStandIn() { release(); }
    bool held() const { return m_held; }
    void release() {
        if (m_held)
            ::kill(m_pid, SIGCONT);
        m_held = false;
    }

private:
    pid_t m_pid;
    bool m_held = false;
};

// One run of the application with a settings store, temporary and output folder of its own.
class App : public DesktopApp {
public:
    App() : DesktopApp(QStringLiteral(ZV_APP_EXECUTABLE)) {}

    // Launched against the stand-in, with nothing in the store yet but where the stand-in and the
    // LUTs are, and how long to wait for the plug-in (by default long enough for a stand-in on a
    // busy machine, whose renders take seconds while the tests run beside other work).
    // Notifications of earlier tests are closed first, so none covers the panel.
    bool launchAgainst(const ResolveSimHarness& sim, int waitForThePlugIn = kWaitForThePlugIn) {
        (void)TestDesktop::notificationSummaries();
        store({{QStringLiteral("resolveAppPath"), sim.appPath()},
               {QStringLiteral("outputDirectory"), outputFolder()},
               {QStringLiteral("consumptionTimeoutMilliseconds"), waitForThePlugIn}});
        return launch(sim.tempFolder());
    }

    // The same with the setup walked through before, so that only the tray icon comes up: true
    // once it is there.
    bool launchIntoTheTrayAgainst(const ResolveSimHarness& sim,
                                  int waitForThePlugIn = kWaitForThePlugIn) {
        store({{QStringLiteral("hasCompletedSetup"), true}});
        return launchAgainst(sim, waitForThePlugIn) && !trayIcon().isEmpty();
    }
};

} // namespace

TEST(ZeloVantisOnTheDesktop, FirstLaunchThenACaptureFromTheTrayThenQuit) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    ASSERT_TRUE(app.launchAgainst(sim));

    const QString setup = app.waitForActive(QStringLiteral("^Setup"));
    ASSERT_FALSE(setup.isEmpty()) << "the first launch opens the setup window in front";
    // Both shortcuts are stored at once in their stored form: compact JSON text.
    for (const auto& [key, json] : {std::pair{"KeyboardShortcuts_captureLut",
                                              R"({"carbonKeyCode":37,"carbonModifiers":768})"},
                                    std::pair{"KeyboardShortcuts_customExport",
                                              R"({"carbonKeyCode":40,"carbonModifiers":768})"}}) {
        const QVariant stored = app.stored(QString::fromLatin1(key));
        EXPECT_EQ(stored.typeId(), QMetaType::QString) << key;
        EXPECT_EQ(stored.toString(), QString::fromLatin1(json)) << key;
    }
    EXPECT_TRUE(app.close(setup)) << app.onScreen();

    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty());
    // The picture changes again and again (a grey dot would not change at all) and never shows
    // the green check.
    QImage shown;
    int changes = 0;
    const auto spinning = [&] {
        const QImage now = indicator(panel);
        if (now.isNull() || greenPixels(now) > 0)
            return false;
        changes += !shown.isNull() && now != shown;
        shown = now;
        return changes >= 3;
    };
    bool seen = false;
    {
        // The stand-in is held for a moment, so that the capture is surely under way while the
        // capture shortcut is pressed (and, mostly, while the spinner is looked at); only for a
        // moment: the program gives up on a colour application that does not answer within its
        // limit (5 s for the first answer, counted from the start of the program that asks, which
        // on a loaded machine takes seconds of its own to start).
        HeldStandIn hold(sim);
        ASSERT_TRUE(hold.held());
        ASSERT_TRUE(DesktopWindows::click(panel, kCaptureLut));
        seen = QTest::qWaitFor(spinning, kHoldForSpinner);
        // The capture shortcut pressed while the capture runs starts nothing. Its events are in
        // the program's queue before the stand-in answers again, and the capture goes on for at
        // least one more program after that.
        ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
    }
    EXPECT_TRUE(seen || QTest::qWaitFor(spinning, kWait))
        << "the indicator spins while the capture runs; " << app.onScreen();
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    const QString customExport = app.waitForActive(QStringLiteral("^Custom Export"));
    EXPECT_FALSE(customExport.isEmpty()) << app.onScreen();

    const QString lut = QDir(app.outputFolder()).filePath(QStringLiteral("V001.cube"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("versionNumber")).toInt() == 2; }, 60000))
        << "a successful capture advances the version; " << app.onScreen();
    EXPECT_LE(differenceFromGrade(lut, ResolveSimHarness::demoFolder() +
                                           QStringLiteral("/warm-grade.cube")),
              1e-4);
    // Notifications close into the history, so nothing covers the indicator below.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return TestDesktop::notificationSummaries().contains(QStringLiteral("LUT Captured"));
        },
        kWait));
    const QString panelAgain = app.openPanel();
    ASSERT_FALSE(panelAgain.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return greenPixels(indicator(panelAgain)) > 10; }, kWait))
        << "the indicator ends on the green check; " << app.onScreen();

    EXPECT_EQ(capturesSeen(sim), 1) << "one capture switched the HALD node on";
    EXPECT_EQ(QDir(app.outputFolder()).entryList({QStringLiteral("*.cube")}),
              QStringList{QStringLiteral("V001.cube")});
    EXPECT_EQ(app.stored(QStringLiteral("versionNumber")).toInt(), 2);

    // With every window closed the application stays in the tray.
    EXPECT_TRUE(app.close(panelAgain));
    if (!customExport.isEmpty()) {
        EXPECT_TRUE(app.close(customExport));
    }
    EXPECT_TRUE(app.shownWindows(QStringLiteral(".")).isEmpty()) << app.onScreen();
    // A program that ended on its last window's close would have done so before it took the
    // click that opens the panel.
    const QString again = app.openPanel();
    ASSERT_FALSE(again.isEmpty()) << "closing every window ends nothing";
    ASSERT_TRUE(app.running());
    ASSERT_TRUE(DesktopWindows::click(again, kQuit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.running(); }, kWait))
        << "\"Quit\" ends the application";
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
}

TEST(ZeloVantisOnTheDesktop, TheGearOpensOneSettingsWindowInFront) {
    App app;
    ASSERT_TRUE(app.launch());
    // The first launch's setup window gives the settings window something to be in front of.
    const QString setup = app.waitForActive(QStringLiteral("^Setup"));
    ASSERT_FALSE(setup.isEmpty());

    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(DesktopWindows::click(panel, kGear));
    const QString settings = app.waitForActive(QStringLiteral("^Zelo Vantis Settings"));
    ASSERT_FALSE(settings.isEmpty()) << "the gear opens the settings window in front";
    EXPECT_EQ(DesktopWindows::geometry(settings).size(), QSize(700, 470));

    ASSERT_TRUE(
        TestDesktop::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), setup}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopWindows::activeWindow() == setup; }, kWait));
    const QString panelAgain = app.openPanel();
    ASSERT_FALSE(panelAgain.isEmpty());
    ASSERT_TRUE(DesktopWindows::click(panelAgain, kGear));
    EXPECT_EQ(app.waitForActive(QStringLiteral("^Zelo Vantis Settings")), settings)
        << "a second click brings the same window to the front";
    EXPECT_EQ(app.windows(QStringLiteral("^Zelo Vantis Settings"), /*onlyVisible=*/false).size(),
              1);
}

TEST(ZeloVantisOnTheDesktop, TheSetupWalkedToGetStartedIsNotShownAgain) {
    App app;
    ASSERT_TRUE(app.launch());
    const QString setup = app.waitForActive(QStringLiteral("^Setup"));
    ASSERT_FALSE(setup.isEmpty()) << "the first launch opens the setup window in front";
    EXPECT_EQ(DesktopWindows::geometry(setup).size(), QSize(560, 460));

    // "Next" through the seven steps to the last, then the keyboard from the button to "Show
    // this wizard on next launch" (after "Launch at login"), switched off, then "Get Started".
    for (int step = 0; step < 7; ++step)
        ASSERT_TRUE(DesktopWindows::click(setup, kWizardForward)) << step;
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("Tab"),
                                      QStringLiteral("Tab"), QStringLiteral("space")}));
    ASSERT_TRUE(DesktopWindows::click(setup, kWizardForward));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app.windows(QStringLiteral("^Setup")).isEmpty(); }, kWait))
        << "\"Get Started\" closes the window";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("hasCompletedSetup")).toBool(); }, kWait));

    app.process().terminate();
    ASSERT_TRUE(app.process().waitForFinished(kWait));
    ASSERT_TRUE(app.launch());
    ASSERT_FALSE(app.trayIcon().isEmpty());
    // The setup window would open a fraction of a second after the tray icon shows; the program
    // has passed that moment once it has taken a click on the icon made after it, and closed
    // the panel again.
    QTest::qWait(500);
    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty());
    EXPECT_TRUE(app.close(panel)) << app.onScreen();
    EXPECT_TRUE(app.windows(QStringLiteral("^Setup"), /*onlyVisible=*/false).isEmpty())
        << "the next launch opens no window; " << app.onScreen();
}

// Ctrl+Shift+L starts one capture and Ctrl+Shift+K brings the custom-export window to the front
// whichever of the program's own windows has the focus, as with any other program's.
TEST(ZeloVantisOnTheDesktop, TheShortcutsWorkWhicheverOfItsWindowsHasTheFocus) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    ASSERT_TRUE(app.launchAgainst(sim));

    const std::optional<KeyRepeat> repeat = KeyRepeat::ofServer();
    ASSERT_TRUE(repeat) << "the X server repeats held keys";

    int captures = 0;
    QString customExport;
    const auto shortcutsWorkIn = [&](const QString& focused, const char* what) {
        ASSERT_FALSE(focused.isEmpty()) << what << "; " << app.onScreen();
        ASSERT_EQ(DesktopWindows::activeWindow(), focused) << what << "; " << app.onScreen();
        {
            // Held down until it repeats, as a slow hand does; the capture starts when it is let
            // go (AHeldShortcutStartsNothingWhileItIsDown checks the time between).
            HeldKeys held(QStringLiteral("ctrl+shift+l"));
            ASSERT_TRUE(held.down());
            ASSERT_TRUE(repeat->waitForRepeats(2));
            ASSERT_TRUE(held.letGo());
        }
        ++captures;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return app.stored(QStringLiteral("versionNumber")).toInt() == captures + 1; },
            60000))
            << what << ": Ctrl+Shift+L starts a capture; " << app.onScreen();
        EXPECT_EQ(DesktopWindows::activeWindow(), focused)
            << what << " keeps the focus; " << app.onScreen();
        ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
        customExport = app.waitForActive(QStringLiteral("^Custom Export"));
        EXPECT_FALSE(customExport.isEmpty())
            << what << ": Ctrl+Shift+K brings the custom-export window to the front; "
            << app.onScreen();
        EXPECT_EQ(app.windows(QStringLiteral("^Custom Export"), /*onlyVisible=*/false).size(), 1)
            << what;
        EXPECT_EQ(capturesSeen(sim), captures) << what << ": one capture per key";
    };

    shortcutsWorkIn(app.waitForActive(QStringLiteral("^Setup")), "the setup window");
    EXPECT_TRUE(app.close(customExport));

    shortcutsWorkIn(app.openPanel(), "the panel");
    EXPECT_TRUE(app.close(customExport));

    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(DesktopWindows::click(panel, kGear));
    shortcutsWorkIn(app.waitForActive(QStringLiteral("^Zelo Vantis Settings")),
                    "the settings window");

    const QString open = customExport;
    shortcutsWorkIn(open, "the custom-export window");
    EXPECT_EQ(customExport, open) << "the open window comes to the front, no second one";

    QStringList written;
    for (int version = 1; version <= captures; ++version)
        written << QStringLiteral("V%1.cube").arg(version, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(QDir(app.outputFolder()).entryList({QStringLiteral("*.cube")}), written);
}

// A held key repeats, each time as a release and a press: a repeat is no release, so holding
// Ctrl+Shift+L starts nothing while it is down.
TEST(ZeloVantisOnTheDesktop, AHeldShortcutStartsNothingWhileItIsDown) {
    const std::optional<KeyRepeat> repeat = KeyRepeat::ofServer();
    ASSERT_TRUE(repeat) << "the X server repeats held keys";
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    ASSERT_TRUE(app.launchIntoTheTrayAgainst(sim)) << app.onScreen();
    const QVariant version = app.stored(QStringLiteral("versionNumber"));

    HeldKeys held(QStringLiteral("ctrl+shift+l"));
    ASSERT_TRUE(held.down());
    // Past the server's autorepeat delay and two repeats more, on the server's own clock.
    ASSERT_TRUE(repeat->waitForRepeats(2))
        << "the X server's clock, delay " << repeat->delay.count() << " ms, interval "
        << repeat->interval.count() << " ms";
    // K while Ctrl+Shift+L is still down makes Ctrl+Shift+K. X hands the program its events in
    // the order they happened and the program answers both shortcuts alike, so by the time the
    // custom-export window is in front it has taken every repeat before K, and a capture that
    // one of them started would be under way.
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("k")}));
    EXPECT_FALSE(app.waitForActive(QStringLiteral("^Custom Export")).isEmpty()) << app.onScreen();
    EXPECT_FALSE(captureUnderWay(sim)) << "holding Ctrl+Shift+L started a capture";
    EXPECT_EQ(capturesSeen(sim), 0);
    EXPECT_EQ(app.stored(QStringLiteral("versionNumber")), version);
    EXPECT_TRUE(held.letGo());
}

// A logout (SIGTERM), Ctrl-C in a terminal (SIGINT) or a closed terminal (SIGHUP) ends the
// application as "Quit" does: a capture under way finishes first (its LUT counted, the HALD node
// switched off, its outcome told), and the program ends with status 0.
TEST(ZeloVantisOnTheDesktop, ASignalEndsItAsQuitDoesAfterTheCaptureUnderWay) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    ASSERT_TRUE(app.launchIntoTheTrayAgainst(sim)) << app.onScreen();

    const auto captured = [] {
        return TestDesktop::notificationSummaries().count(QStringLiteral("LUT Captured"));
    };
    const qsizetype capturedBefore = captured();
    // The capture is under way once the stand-in has switched the HALD node on; it is held there
    // for the moment the signal takes, so the LUT cannot be done yet.
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capturesSeen(sim) == 1; }, 60000))
        << "Ctrl+Shift+L starts a capture; " << app.onScreen();
    {
        HeldStandIn hold(sim);
        ASSERT_TRUE(hold.held());
        ASSERT_EQ(::kill(static_cast<pid_t>(app.process().processId()), SIGTERM), 0);
    }
    ASSERT_TRUE(app.process().waitForFinished(60000)) << app.onScreen();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit) << "SIGTERM ends it at once";
    EXPECT_EQ(app.process().exitCode(), 0);
    EXPECT_EQ(app.stored(QStringLiteral("versionNumber")).toInt(), 2)
        << "the capture under way was counted; "
        << TestDesktop::notifications().join(" | ").toStdString();
    // Handed to the desktop before the program ended, so it is there now.
    EXPECT_EQ(captured(), capturedBefore + 1)
        << "the outcome is told before the end; "
        << TestDesktop::notifications().join(" | ").toStdString();
    EXPECT_EQ(QDir(app.outputFolder()).entryList({QStringLiteral("*.cube")}),
              QStringList{QStringLiteral("V001.cube")});
    const QList<QJsonObject> calls = sim.calls();
    QJsonArray lastSwitch;
    for (const QJsonObject& call : calls)
        if (call.value(QStringLiteral("call")).toString() ==
            QLatin1String("NodeGraph.SetNodeEnabled"))
            lastSwitch = call.value(QStringLiteral("args")).toArray();
    EXPECT_FALSE(lastSwitch.at(1).toBool()) << "the HALD node is switched off again";

    // Idle, each signal ends it at once, with status 0.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_TRUE(app.launch(sim.tempFolder()));
        ASSERT_FALSE(app.trayIcon().isEmpty()) << app.onScreen();
        ASSERT_EQ(::kill(static_cast<pid_t>(app.process().processId()), signal), 0);
        ASSERT_TRUE(app.process().waitForFinished(kWait)) << signal;
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(app.process().exitCode(), 0) << signal;
    }
}

// The demo scene with its LUT Generator off: nothing takes a capture request until it is on.
QJsonObject sceneWithTheLutGeneratorOff() {
    QJsonObject scene = ResolveSimHarness::demoScene();
    QJsonObject project = scene.value(QStringLiteral("project")).toObject();
    QJsonObject timeline = project.value(QStringLiteral("timeline")).toObject();
    QJsonArray clips = timeline.value(QStringLiteral("clips")).toArray();
    QJsonObject clip = clips.at(0).toObject();
    QJsonArray layers = clip.value(QStringLiteral("layers")).toArray();
    QJsonArray nodes = layers.at(0).toArray();
    QJsonObject generator = nodes.at(2).toObject();
    generator.insert(QStringLiteral("enabled"), false);
    nodes.replace(2, generator);
    layers.replace(0, nodes);
    clip.insert(QStringLiteral("layers"), layers);
    clips.replace(0, clip);
    timeline.insert(QStringLiteral("clips"), clips);
    project.insert(QStringLiteral("timeline"), timeline);
    scene.insert(QStringLiteral("project"), project);
    return scene;
}

// The program waits for the plug-in as long as its store says (these tests set a long wait, for a
// busy machine), not only its own 5 s: a LUT Generator switched on well past 5 s into the wait
// still captures.
TEST(ZeloVantisOnTheDesktop, TheWaitForThePlugInIsTheStoredOne) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(sceneWithTheLutGeneratorOff());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    ASSERT_TRUE(app.launchIntoTheTrayAgainst(sim)) << app.onScreen();

    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capturesSeen(sim) == 1; }, 60000))
        << "Ctrl+Shift+L starts a capture; " << app.onScreen();
    // The wait starts once the program that switched the HALD node on has ended, moments after
    // the switch.
    QTest::qWait(7000);
    const zv::sim::ProgramRun generatorOn =
        zv::sim::runPython(sim, {QStringLiteral("-c"),
                                 zv::sim::programWithLibrary(QStringLiteral(
                                     "clip = resolve.GetProjectManager().GetCurrentProject()"
                                     ".GetCurrentTimeline().GetCurrentVideoItem()\n"
                                     "print(clip.GetNodeGraph(1).SetNodeEnabled(3, True))\n")),
                                 sim.libraryPath()});
    ASSERT_EQ(generatorOn.out.trimmed(), QStringLiteral("True")) << generatorOn.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("versionNumber")).toInt() == 2; }, 60000))
        << "the capture still waiting took the LUT; "
        << TestDesktop::notifications().join(" | ").toStdString();
    EXPECT_EQ(QDir(app.outputFolder()).entryList({QStringLiteral("*.cube")}),
              QStringList{QStringLiteral("V001.cube")});
}

// The demo scene in a stand-in that switches no node: a HALD node switched on by a capture
// stays on.
QJsonObject sceneThatSwitchesNoNode() {
    QJsonObject scene = ResolveSimHarness::demoScene();
    scene.insert(QStringLiteral("failing"), QJsonArray{QStringLiteral("NodeGraph.SetNodeEnabled")});
    return scene;
}

// A signal while a capture runs whose clean-up then fails (the HALD node stays on, so every render
// would show the pattern): before the program ends, the user is told by a notification and by an
// alert in front, and once it is answered the program ends with a failure status, never with 0.
TEST(ZeloVantisOnTheDesktop, AGradeLeftChangedAsItEndsIsToldAndEndsInFailure) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(sceneThatSwitchesNoNode());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    // With the HALD node never on, nothing takes the request: the capture waits the program's own
    // time out, not the long one of the other tests.
    ASSERT_TRUE(app.launchIntoTheTrayAgainst(
        sim, static_cast<int>(zv::CaptureService::kConsumptionTimeout.count())))
        << app.onScreen();

    const auto told = [] {
        return TestDesktop::notificationSummaries().count(QStringLiteral("Grade Not Restored"));
    };
    const qsizetype toldBefore = told();
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capturesSeen(sim) == 1; }, 60000))
        << "Ctrl+Shift+L starts a capture; " << app.onScreen();
    ASSERT_EQ(::kill(static_cast<pid_t>(app.process().processId()), SIGTERM), 0);

    const QString alert = app.waitForActive(QStringLiteral("^Zelo Vantis$"), 60000);
    ASSERT_FALSE(alert.isEmpty()) << "the clean-up failure is told in an alert; " << app.onScreen();
    EXPECT_EQ(app.process().state(), QProcess::Running) << "the program waits for the answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return told() == toldBefore + 1; }, kWait))
        << TestDesktop::notifications().join(" | ").toStdString();
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    // It may have ended while xdotool ran.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app.process().state() == QProcess::NotRunning; }, 60000))
        << app.onScreen();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), EXIT_FAILURE);
}

// A logout's SIGTERM while "File Already Exists" waits for an answer: no one answers, yet the
// alert goes, answered "Cancel"; the capture ends as a cancelled one (the LUT there untouched, the
// HALD node never switched on, no request left) and the application ends with status 0.
TEST(ZeloVantisOnTheDesktop, ASignalAnswersAWaitingAlertCancelAndEndsIt) {
    App app;
    app.store({{QStringLiteral("hasCompletedSetup"), true}});
    // The first capture's file is there already.
    QFile lut(QDir(app.outputFolder()).filePath(QStringLiteral("V001.cube")));
    ASSERT_TRUE(lut.open(QIODevice::WriteOnly));
    lut.write("an older LUT");
    lut.close();
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    ASSERT_TRUE(app.launchAgainst(sim));
    ASSERT_FALSE(app.trayIcon().isEmpty()) << app.onScreen();

    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
    ASSERT_FALSE(app.waitForActive(QStringLiteral("^Zelo Vantis$")).isEmpty())
        << "the overwrite question comes up in front; " << app.onScreen();
    ASSERT_EQ(::kill(static_cast<pid_t>(app.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(app.process().waitForFinished(kWait))
        << "the application still waits for an answer; " << app.onScreen();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
    ASSERT_TRUE(lut.open(QIODevice::ReadOnly));
    EXPECT_EQ(lut.readAll(), QByteArray("an older LUT"));
    EXPECT_EQ(capturesSeen(sim), 0) << "the HALD node was never switched on";
    EXPECT_FALSE(QFile::exists(sim.state().value(QStringLiteral("requestPath")).toString()))
        << "no request is left";
}

// "Show in Files" where no file manager can show the folder: the file manager gives up seconds
// after the click, when the user may be reaching for the panel's next button. The box that says
// so comes, and leaves the panel open, in front and taking its clicks: Quit ends the application.
TEST(ZeloVantisOnTheDesktop, AFolderNoFileManagerShowsLeavesThePanelItsClicks) {
    // The private session bus has no file-manager service, so the folder goes to xdg-open: here
    // a stand-in first on the path that gives up when the test lets it.
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString started = tools.filePath(QStringLiteral("started"));
    const QString giveUp = tools.filePath(QStringLiteral("give-up"));
    {
        QFile opener(tools.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\n"
                                    ": > '%1'\n"
                                    "while [ ! -e '%2' ]; do sleep 0.05; done\n"
                                    "exit 4\n")
                         .arg(started, giveUp)
                         .toUtf8());
        opener.close();
        ASSERT_TRUE(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    zv::test::ScopedEnvironment environment;
    environment.set("PATH", QFile::encodeName(tools.path()).toStdString() + ":" +
                                qgetenv("PATH").toStdString());

    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    App app;
    ASSERT_TRUE(app.launchIntoTheTrayAgainst(sim)) << app.onScreen();
    // A capture, so that the panel offers to show its file.
    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(DesktopWindows::click(panel, kCaptureLut));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("versionNumber")).toInt() == 2; }, 60000))
        << "the capture ends; " << app.onScreen();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return TestDesktop::notificationSummaries().contains(QStringLiteral("LUT Captured"));
        },
        kWait));

    const QString panelAgain = app.openPanel();
    ASSERT_FALSE(panelAgain.isEmpty());
    ASSERT_TRUE(DesktopWindows::click(panelAgain, kShowInFiles));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, kWait))
        << "\"Show in Files\" asks the file manager; " << app.onScreen();
    ASSERT_TRUE(QFile(giveUp).open(QIODevice::WriteOnly));
    QString box;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A message box is never narrower than this; tooltips are.
            for (const QString& window : app.windows(QStringLiteral("^Zelo Vantis$")))
                if (window != panelAgain && !DesktopWindows::isTrayIcon(window) &&
                    DesktopWindows::geometry(window).width() >= 360)
                    box = window;
            return !box.isEmpty();
        },
        kWait))
        << "the user is told; " << app.onScreen();

    EXPECT_EQ(DesktopWindows::activeWindow(), panelAgain)
        << "the panel stays open in front; " << app.onScreen();
    ASSERT_TRUE(DesktopWindows::click(panelAgain, kQuit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.running(); }, kWait))
        << "\"Quit\" ends the application; " << app.onScreen();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
}

// A second launch (the login item, then the applications menu) hands over to the running copy,
// which shows its panel; it adds no icon and says nothing. A copy that died is no obstacle.
TEST(ZeloVantisOnTheDesktop, ASecondLaunchShowsTheRunningCopysPanelAndEnds) {
    (void)TestDesktop::notificationSummaries();
    App app;
    app.store({{QStringLiteral("hasCompletedSetup"), true}});
    ASSERT_TRUE(app.launch());
    const QString icon = app.trayIcon();
    ASSERT_FALSE(icon.isEmpty()) << app.onScreen();

    EXPECT_EQ(app.launchAgain(), 0) << "the second launch ends";
    EXPECT_FALSE(app.waitForActive(QStringLiteral("^Zelo Vantis$")).isEmpty())
        << "the running copy shows its panel in front; " << app.onScreen();
    QStringList icons;
    const QString ours = DesktopWindows::xdotool(
        {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("ZeloVantis")});
    for (const QString& window : ours.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (DesktopWindows::isTrayIcon(window))
            icons << window;
    EXPECT_EQ(icons, QStringList{icon}) << "one icon in the tray";
    EXPECT_FALSE(
        TestDesktop::notificationSummaries().contains(QStringLiteral("Shortcut Unavailable")));
    EXPECT_TRUE(app.running());

    app.process().kill();
    ASSERT_TRUE(app.process().waitForFinished(kWait));
    ASSERT_TRUE(app.launch());
    EXPECT_FALSE(app.trayIcon().isEmpty())
        << "the launch after a copy died starts; " << app.onScreen();
    EXPECT_TRUE(app.running());
}

int main(int argc, char** argv) {
    return zv::test::runOnTestDesktop<QApplication>(argc, argv);
}
