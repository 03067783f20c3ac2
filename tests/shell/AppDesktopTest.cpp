// On the test desktop, the real ZeloVantis executable with a settings store of its own: the first
// launch, the tray icon and its panel, a capture through the stand-in for the colour application,
// the settings window, the setup wizard, the global shortcuts with each of its windows focused, a
// second launch and quitting. The program is driven from outside, as a user would: xdotool for
// the mouse and keys, the window manager's close request, pictures of the panel's status
// indicator as the X server shows it, and what the program leaves in its settings and output
// folders.

#include "testing/cubefile/CubeFile.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/TestDesktop.h"
#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <xcb/xcb.h>

using zv::sim::ResolveSimHarness;
using zv::test::TestDesktop;

namespace {

constexpr int kWait = 20000;

// Runs a desktop tool and hands back what it printed, trimmed; empty when it failed.
QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& arguments) {
    return output(QStringLiteral("xdotool"), arguments);
}

QString activeWindow() {
    return xdotool({QStringLiteral("getactivewindow")});
}

QRect geometry(const QString& window) {
    QRect rect;
    const QStringList lines =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
            .split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString name = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (name == QLatin1String("X"))
            rect.moveLeft(value);
        else if (name == QLatin1String("Y"))
            rect.moveTop(value);
        else if (name == QLatin1String("WIDTH"))
            rect.setWidth(value);
        else if (name == QLatin1String("HEIGHT"))
            rect.setHeight(value);
    }
    return rect;
}

// A click at a point of the window, in its own coordinates; negative values count from the right
// or bottom edge.
bool click(const QString& window, int x, int y) {
    const QRect rect = geometry(window);
    if (rect.isEmpty())
        return false;
    const int atX = x >= 0 ? x : rect.width() + x;
    const int atY = y >= 0 ? y : rect.height() + y;
    return TestDesktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                 QString::number(atX), QString::number(atY),
                                 QStringLiteral("click"), QStringLiteral("1")});
}

// What the close button in a window's title bar does: the window manager asks the program to
// close the window.
bool requestClose(const QString& window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    const bool sent = xcb_flush(connection) > 0;
    xcb_disconnect(connection);
    return sent;
}

// The window as the X server shows it now; null when it is not on screen.
QImage screenshot(const QString& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(window.toULongLong()).toImage() : QImage();
}

// The whole screen, kept in a file so that a failed step can say what was on screen.
QString saveScreen() {
    static int shots = 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString path = QDir::current().filePath(QStringLiteral("desktop-failure-%1-%2.png")
                                                      .arg(QCoreApplication::applicationPid())
                                                      .arg(++shots));
    return screen && screen->grabWindow(0).save(path) ? path : QStringLiteral("(no picture)");
}

// Whether the window is a tray icon: on screen inside the tray's window, so neither managed by
// the window manager (which marks the windows it manages with WM_STATE) nor a tooltip or menu
// (whose parent is the root window).
bool isTrayIcon(const QString& window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool icon = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t id = window.toUInt();
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id), nullptr);
        static const char name[] = "WM_STATE";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
        if (attributes && atom && tree && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            tree->parent != tree->root) {
            xcb_get_property_reply_t* state = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, id, atom->atom, XCB_ATOM_ANY, 0, 2),
                nullptr);
            icon = state && state->type == XCB_ATOM_NONE;
            std::free(state);
        }
        std::free(tree);
        std::free(atom);
        std::free(attributes);
    }
    xcb_disconnect(connection);
    return icon;
}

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
// The "Next" / "Get Started" button of the setup window, whose size is fixed.
const QPoint kWizardForward(-72, -33);

bool click(const QString& window, QPoint at) {
    return click(window, at.x(), at.y());
}

// The panel's status indicator, at the right end of its header.
QImage indicator(const QString& panel) {
    const QImage shot = screenshot(panel);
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

// One run of the application over a settings store and output folder of its own.
class App {
public:
    App() {
        EXPECT_TRUE(m_config.isValid() && m_output.isValid() && m_temp.isValid());
        QDir().mkpath(m_config.filePath(QStringLiteral("ZeloVantis")));
    }
    ~App() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString storePath() const {
        return m_config.filePath(QStringLiteral("ZeloVantis/ZeloVantis.conf"));
    }
    QString outputFolder() const { return m_output.path(); }

    // Values in the store before the launch (the stand-in's path, the output folder).
    void store(const QVariantMap& values) {
        QSettings settings(storePath(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    // A value as the program stored it. The store is read from a fresh copy, so nothing this
    // process cached of the file answers instead.
    QVariant stored(const QString& key) {
        const QString copy = m_config.filePath(QStringLiteral("read%1.ini").arg(++m_reads));
        QFile::copy(storePath(), copy);
        return QSettings(copy, QSettings::IniFormat).value(key);
    }

    // The temporary folder is the program's own unless one is given, so the copy it keeps
    // running there is not found by a test that follows.
    bool launch(const QString& tempFolder = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        environment.insert(QStringLiteral("TMPDIR"),
                           tempFolder.isEmpty() ? m_temp.path() : tempFolder);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(ZV_APP_EXECUTABLE));
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Launches the program once more as the first launch did (the same user, settings and
    // temporary folder) and lets it run to its end; its exit code, or -1 when it did not end.
    int launchAgain() const {
        QProcess again;
        again.setProcessEnvironment(m_process.processEnvironment());
        again.setProcessChannelMode(QProcess::ForwardedChannels);
        again.start(QStringLiteral(ZV_APP_EXECUTABLE), {});
        if (!again.waitForFinished(kWait)) {
            again.kill();
            again.waitForFinished(5000);
            return -1;
        }
        return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
    }
    QProcess& process() { return m_process; }

    // The program's visible windows whose title matches the pattern. (The desktop shows a
    // window's title followed by " — Zelo Vantis".)
    QStringList windows(const QString& pattern, bool onlyVisible = true) const {
        QStringList arguments{QStringLiteral("search"), QStringLiteral("--all")};
        if (onlyVisible)
            arguments << QStringLiteral("--onlyvisible");
        arguments << QStringLiteral("--pid") << QString::number(m_process.processId())
                  << QStringLiteral("--name") << pattern;
        const QString found = xdotool(arguments);
        return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
    }
    // What was on screen when a step failed: the titles of the program's visible windows, the
    // active window and a picture of the screen.
    std::string onScreen() const {
        QStringList titles;
        for (const QString& window : windows(QStringLiteral(".")))
            titles << window + QLatin1Char(' ') +
                          xdotool({QStringLiteral("getwindowname"), window});
        const QString active = activeWindow();
        const QString picture = saveScreen();
        return QStringLiteral("on screen: %1; active: %2 %3; picture: %4; notifications: %5")
            .arg(titles.join(QStringLiteral(" | ")), active,
                 xdotool({QStringLiteral("getwindowname"), active}), picture,
                 TestDesktop::notificationSummaries().join(QStringLiteral(" | ")))
            .toStdString();
    }
    // Asks for the window to be closed until it is gone. (Under heavy load a close request was
    // seen to go unanswered now and then, so it is repeated, as a user would click again.)
    bool close(const QString& window) const {
        return QTest::qWaitFor(
            [&] {
                if (!windows(QStringLiteral(".")).contains(window))
                    return true;
                requestClose(window);
                QTest::qWait(500);
                return !windows(QStringLiteral(".")).contains(window);
            },
            kWait);
    }
    // The window in front once it is one of the program's whose title matches; empty when none
    // comes. (Tooltips and the tray icon share the program's name as their title, so the
    // active window is what counts.)
    QString waitForActive(const QString& pattern) const {
        QString window;
        (void)QTest::qWaitFor(
            [&] {
                const QString active = activeWindow();
                window = windows(pattern).contains(active) ? active : QString();
                return !window.isEmpty();
            },
            kWait);
        return window;
    }
    // The program's windows whose title matches that are on screen, tooltips and the tray icon
    // left out.
    QStringList shownWindows(const QString& pattern) const {
        QStringList shown;
        for (const QString& window : windows(pattern)) {
            const QSize size = geometry(window).size();
            if (size.width() > 100 && size.height() > 100 && !isTrayIcon(window))
                shown << window;
        }
        return shown;
    }

    // The tray icon: the program's window embedded in the desktop's tray.
    QString trayIcon() const {
        QString icon;
        (void)QTest::qWaitFor(
            [&] {
                const QString all = xdotool({QStringLiteral("search"), QStringLiteral("--pid"),
                                             QString::number(m_process.processId())});
                for (const QString& window : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    if (isTrayIcon(window))
                        icon = window;
                return !icon.isEmpty();
            },
            kWait);
        return icon;
    }

    // A click on the tray icon, and the panel that comes up in front.
    QString openPanel() const {
        const QString icon = trayIcon();
        EXPECT_FALSE(icon.isEmpty()) << "the tray shows the icon; " << onScreen();
        if (icon.isEmpty() || !click(icon, 11, 11))
            return {};
        const QString panel = waitForActive(QStringLiteral("^Zelo Vantis$"));
        EXPECT_FALSE(panel.isEmpty())
            << "a click on the tray icon opens the panel in front; " << onScreen();
        return panel;
    }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_output;
    QTemporaryDir m_temp;
    QProcess m_process;
    int m_reads = 0;
};

} // namespace

TEST(ZeloVantisOnTheDesktop, FirstLaunchThenACaptureFromTheTrayThenQuit) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    // Notifications of earlier tests closed, so none covers the panel's indicator.
    (void)TestDesktop::notificationSummaries();
    App app;
    // Nothing in the store yet but where the stand-in and the LUTs are.
    app.store({{QStringLiteral("resolveAppPath"), sim.appPath()},
               {QStringLiteral("outputDirectory"), app.outputFolder()}});
    ASSERT_TRUE(app.launch(sim.tempFolder()));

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
        // moment, since the program gives up on a colour application that does not answer.
        HeldStandIn hold(sim);
        ASSERT_TRUE(hold.held());
        ASSERT_TRUE(click(panel, kCaptureLut));
        seen = QTest::qWaitFor(spinning, 2000);
        // The capture shortcut pressed while the capture runs starts nothing. The program has
        // the key before the stand-in answers again, as it waits for it with its events flowing;
        // the window that the next shortcut brings up shows that both keys were taken.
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
    EXPECT_FALSE(app.process().waitForFinished(1000)) << "closing every window ends nothing";
    ASSERT_TRUE(app.running());

    const QString again = app.openPanel();
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(click(again, kQuit));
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
    ASSERT_TRUE(click(panel, kGear));
    const QString settings = app.waitForActive(QStringLiteral("^Zelo Vantis Settings"));
    ASSERT_FALSE(settings.isEmpty()) << "the gear opens the settings window in front";
    EXPECT_EQ(geometry(settings).size(), QSize(700, 470));

    ASSERT_TRUE(
        TestDesktop::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), setup}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == setup; }, kWait));
    const QString panelAgain = app.openPanel();
    ASSERT_FALSE(panelAgain.isEmpty());
    ASSERT_TRUE(click(panelAgain, kGear));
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
    EXPECT_EQ(geometry(setup).size(), QSize(560, 460));

    // "Next" through the seven steps to the last, then the keyboard from the button to "Show
    // this wizard on next launch" (after "Launch at login"), switched off, then "Get Started".
    for (int step = 0; step < 7; ++step)
        ASSERT_TRUE(click(setup, kWizardForward)) << step;
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("Tab"),
                                      QStringLiteral("Tab"), QStringLiteral("space")}));
    ASSERT_TRUE(click(setup, kWizardForward));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app.windows(QStringLiteral("^Setup")).isEmpty(); }, kWait))
        << "\"Get Started\" closes the window";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("hasCompletedSetup")).toBool(); }, kWait));

    app.process().terminate();
    ASSERT_TRUE(app.process().waitForFinished(kWait));
    ASSERT_TRUE(app.launch());
    ASSERT_FALSE(app.trayIcon().isEmpty());
    // The setup window would open a fraction of a second after the tray icon shows.
    EXPECT_FALSE(
        QTest::qWaitFor([&] { return !app.shownWindows(QStringLiteral(".")).isEmpty(); }, 2000))
        << "the next launch opens no window";
}

// Ctrl+Shift+L starts one capture and Ctrl+Shift+K brings the custom-export window to the front
// whichever of the program's own windows has the focus, as with any other program's.
TEST(ZeloVantisOnTheDesktop, TheShortcutsWorkWhicheverOfItsWindowsHasTheFocus) {
    ASSERT_TRUE(ResolveSimHarness::rendersPluginNodes());
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    (void)TestDesktop::notificationSummaries();
    App app;
    app.store({{QStringLiteral("resolveAppPath"), sim.appPath()},
               {QStringLiteral("outputDirectory"), app.outputFolder()}});
    ASSERT_TRUE(app.launch(sim.tempFolder()));

    int captures = 0;
    QString customExport;
    const auto shortcutsWorkIn = [&](const QString& focused, const char* what) {
        ASSERT_FALSE(focused.isEmpty()) << what << "; " << app.onScreen();
        ASSERT_EQ(activeWindow(), focused) << what << "; " << app.onScreen();
        // Held down for a moment, as a slow hand does.
        ASSERT_TRUE(
            TestDesktop::xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+shift+l")}));
        QTest::qWait(1000);
        ASSERT_TRUE(
            TestDesktop::xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+shift+l")}));
        ++captures;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return app.stored(QStringLiteral("versionNumber")).toInt() == captures + 1; },
            60000))
            << what << ": Ctrl+Shift+L starts a capture; " << app.onScreen();
        EXPECT_EQ(activeWindow(), focused) << what << " keeps the focus; " << app.onScreen();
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
    ASSERT_TRUE(click(panel, kGear));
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
    const QString ours = xdotool(
        {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("ZeloVantis")});
    for (const QString& window : ours.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (isTrayIcon(window))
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
