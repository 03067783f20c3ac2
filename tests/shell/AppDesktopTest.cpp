// On the test desktop, the real ZeloVantis executable with a settings store of its own: the first
// launch, the tray icon and its panel, a capture through the stand-in for the colour application,
// the settings window, the setup wizard and quitting. The program is driven from outside, as a
// user would: xdotool for the mouse and keys, the window manager's close request, screenshots of
// the panel's status indicator, and what the program leaves in its settings and output folders.

#include "testing/cubefile/CubeFile.h"
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/TestDesktop.h"
#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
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

QImage screenshot(const QString& window) {
    QProcess process;
    process.start(QStringLiteral("import"),
                  {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    if (!process.waitForFinished(10000))
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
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

// One run of the application over a settings store and output folder of its own.
class App {
public:
    App() {
        EXPECT_TRUE(m_config.isValid() && m_output.isValid());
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

    bool launch(const QString& tempFolder = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        if (!tempFolder.isEmpty())
            environment.insert(QStringLiteral("TMPDIR"), tempFolder);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(ZV_APP_EXECUTABLE));
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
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
    // The titles of the program's visible windows, to say what was on screen when a step failed.
    std::string onScreen() const {
        QStringList titles;
        for (const QString& window : windows(QStringLiteral(".")))
            titles << xdotool({QStringLiteral("getwindowname"), window});
        return ("on screen: " + titles.join(QStringLiteral(" | "))).toStdString();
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
    // The one visible window whose title matches, once it is there and in front; empty when it
    // does not come.
    QString waitForActive(const QString& pattern) const {
        QString window;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList found = windows(pattern);
                window = found.size() == 1 && found[0] == activeWindow() ? found[0] : QString();
                return !window.isEmpty();
            },
            kWait);
        return window;
    }

    // The tray icon: the program's small window embedded in the desktop's tray.
    QString trayIcon() const {
        QString icon;
        (void)QTest::qWaitFor(
            [&] {
                const QString all = xdotool({QStringLiteral("search"), QStringLiteral("--pid"),
                                             QString::number(m_process.processId())});
                for (const QString& window : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    const QSize size = geometry(window).size();
                    if (size.width() > 1 && size.width() <= 64 && size.height() <= 64 &&
                        xdotool({QStringLiteral("getwindowname"), window}) ==
                            QLatin1String("Zelo Vantis"))
                        icon = window;
                }
                return !icon.isEmpty();
            },
            kWait);
        return icon;
    }

    // A click on the tray icon, and the panel that comes up in front.
    QString openPanel() const {
        const QString icon = trayIcon();
        if (icon.isEmpty() || !click(icon, 11, 11))
            return {};
        return waitForActive(QStringLiteral("^Zelo Vantis$"));
    }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_output;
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
    ASSERT_FALSE(panel.isEmpty()) << "a click on the tray icon opens the panel in front";
    ASSERT_TRUE(click(panel, kCaptureLut));
    // The capture shortcut pressed again while the capture runs starts nothing.
    ASSERT_TRUE(TestDesktop::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+l")}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage before = indicator(panel);
            QTest::qWait(100);
            const QImage after = indicator(panel);
            return !before.isNull() && before != after && greenPixels(after) == 0;
        },
        kWait))
        << "the indicator spins while the capture runs";

    const QString lut = QDir(app.outputFolder()).filePath(QStringLiteral("V001.cube"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("versionNumber")).toInt() == 2; }, 60000))
        << "a successful capture advances the version";
    EXPECT_LE(differenceFromGrade(lut, ResolveSimHarness::demoFolder() +
                                           QStringLiteral("/warm-grade.cube")),
              1e-4);
    // Notifications close into the history, so nothing covers the indicator below.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return TestDesktop::notificationSummaries().contains(QStringLiteral("LUT Captured"));
        },
        kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return greenPixels(indicator(panel)) > 10; }, kWait))
        << "the indicator ends on the green check";

    // A second capture would have started by now; there is no event to wait for in its absence.
    QTest::qWait(1000);
    int switchedOn = 0;
    for (const QJsonObject& call : sim.calls())
        switchedOn += call.value(QStringLiteral("call")).toString() ==
                          QLatin1String("NodeGraph.SetNodeEnabled") &&
                      call.value(QStringLiteral("args")).toArray().at(1).toBool();
    EXPECT_EQ(switchedOn, 1) << "one capture switched the HALD node on";
    EXPECT_EQ(QDir(app.outputFolder()).entryList({QStringLiteral("*.cube")}),
              QStringList{QStringLiteral("V001.cube")});
    EXPECT_EQ(app.stored(QStringLiteral("versionNumber")).toInt(), 2);

    // With every window closed the application stays in the tray.
    EXPECT_TRUE(app.close(panel));
    EXPECT_TRUE(app.windows(QStringLiteral(".")).isEmpty()) << app.onScreen();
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
    EXPECT_FALSE(QTest::qWaitFor([&] { return !app.windows(QStringLiteral(".")).isEmpty(); }, 2000))
        << "the next launch opens no window";
}

int main(int argc, char** argv) {
    return zv::test::runOnTestDesktop<QApplication>(argc, argv);
}
