// On the test desktop, the real ZeloVantis executable and its windows as a user meets them: each
// window's title exactly as the application gives it, a settings window that starts afresh every
// time it opens, and Return in the custom-export window picking a list entry while the list is
// open and pressing Export only otherwise. Driven from outside with xdotool and the window
// manager's close request; each step waits for what the desktop reports.
#include "testing/desktop/DesktopTestMain.h"
#include "testing/desktop/TestDesktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using zv::test::TestDesktop;

namespace {

constexpr int kWait = 20000;

QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString activeWindow() {
    return xdotool({QStringLiteral("getactivewindow")});
}

QString windowName(const QString& window) {
    return xdotool({QStringLiteral("getwindowname"), window});
}

QRect geometry(const QString& window) {
    QRect rect;
    for (const QString& line :
         xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
             .split(QLatin1Char('\n'))) {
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

// A click at a point of the window; negative values count from the right or bottom edge.
bool click(const QString& window, int x, int y) {
    const QRect rect = geometry(window);
    if (rect.isEmpty())
        return false;
    return TestDesktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                 QString::number(x >= 0 ? x : rect.width() + x),
                                 QString::number(y >= 0 ? y : rect.height() + y),
                                 QStringLiteral("click"), QStringLiteral("1")});
}

bool key(const QString& keys) {
    return TestDesktop::xdotool({QStringLiteral("key"), keys});
}

// The close button in a window's title bar: the window manager asks the program to close it.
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

// Points of the panel from its bottom-left corner (what sits above them changes with the banners
// shown): the gear in the bottom row, and the "Custom Export" button.
constexpr int kGearX = 24;
constexpr int kGearY = -25;
constexpr int kCustomExportX = 60;
constexpr int kCustomExportY = -80;

// One run of the application over a settings store of its own, set up as after the first run.
class App {
public:
    App() {
        EXPECT_TRUE(m_config.isValid() && m_output.isValid());
        QDir().mkpath(m_config.filePath(QStringLiteral("ZeloVantis")));
        QSettings store(storePath(), QSettings::IniFormat);
        store.setValue(QStringLiteral("hasCompletedSetup"), true);
        store.setValue(QStringLiteral("lastCustomExportDirectory"), m_output.path());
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
    // A value as the program stored it, read from a fresh copy of the store.
    QVariant stored(const QString& name) {
        const QString copy = m_config.filePath(QStringLiteral("read%1.ini").arg(++m_reads));
        QFile::copy(storePath(), copy);
        return QSettings(copy, QSettings::IniFormat).value(name);
    }

    bool launch() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(ZV_APP_EXECUTABLE));
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        return m_process.waitForStarted(10000);
    }

    // The program's windows (visible ones only, unless asked) whose title matches the pattern.
    QStringList windows(const QString& pattern, bool onlyVisible = true) const {
        QStringList arguments{QStringLiteral("search"), QStringLiteral("--all")};
        if (onlyVisible)
            arguments << QStringLiteral("--onlyvisible");
        arguments << QStringLiteral("--pid") << QString::number(m_process.processId())
                  << QStringLiteral("--name") << pattern;
        const QString found = xdotool(arguments);
        return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
    }
    // What was on screen, for a step that failed.
    std::string onScreen() const {
        QStringList titles;
        for (const QString& window : windows(QStringLiteral(".*")))
            titles << QStringLiteral("'%1'").arg(windowName(window));
        return ("on screen: " + titles.join(QStringLiteral(" | ")) + ", active: '" +
                windowName(activeWindow()) + "'")
            .toStdString();
    }
    // The one visible window whose whole title is this text, once it is there and in front.
    QString waitForActive(const QString& title) const {
        const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + '$';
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
    bool waitUntilGone(const QString& window) const {
        return QTest::qWaitFor([&] { return !windows(QStringLiteral(".*")).contains(window); },
                               kWait);
    }
    // Asks for the window to be closed until it is gone, as a user would click again when a
    // close request went unanswered under load.
    bool close(const QString& window) const {
        return QTest::qWaitFor(
            [&] {
                if (!windows(QStringLiteral(".*")).contains(window))
                    return true;
                requestClose(window);
                return QTest::qWaitFor(
                    [&] { return !windows(QStringLiteral(".*")).contains(window); }, 2000);
            },
            kWait);
    }
    // The panel's "Custom Export" button, and the window it opens.
    QString openCustomExport() const {
        const QString panel = openPanel();
        if (panel.isEmpty() || !click(panel, kCustomExportX, kCustomExportY))
            return {};
        return waitForActive(QStringLiteral("Custom Export"));
    }

    // A click on the tray icon, and the panel in front.
    QString openPanel() const {
        QString icon;
        (void)QTest::qWaitFor(
            [&] {
                // Found by what the desktop shows as its name, which the search by name misses.
                for (const QString& window : windows(QStringLiteral(".*"), false)) {
                    const QSize size = geometry(window).size();
                    if (size.width() > 1 && size.width() <= 64 && size.height() <= 64 &&
                        windowName(window) == QLatin1String("Zelo Vantis"))
                        icon = window;
                }
                return !icon.isEmpty();
            },
            kWait);
        if (icon.isEmpty() || !click(icon, 11, 11))
            return {};
        return waitForActive(QStringLiteral("Zelo Vantis"));
    }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_output;
    QProcess m_process;
    int m_reads = 0;
};

// Titles as the application gives them, with nothing appended, and the settings window made anew
// on each opening after it was closed.
TEST(WindowsOnTheDesktop, TitlesAreTheirOwnAndTheSettingsWindowStartsAfresh) {
    App app;
    ASSERT_TRUE(app.launch());
    const QString panel = app.openPanel();
    ASSERT_FALSE(panel.isEmpty()) << app.onScreen();
    ASSERT_TRUE(click(panel, kGearX, kGearY));
    const QString settings = app.waitForActive(QStringLiteral("Zelo Vantis Settings"));
    ASSERT_FALSE(settings.isEmpty()) << app.onScreen();

    ASSERT_TRUE(app.close(settings)) << app.onScreen();
    const QString panelAgain = app.openPanel();
    ASSERT_FALSE(panelAgain.isEmpty()) << app.onScreen();
    ASSERT_TRUE(click(panelAgain, kGearX, kGearY));
    const QString reopened = app.waitForActive(QStringLiteral("Zelo Vantis Settings"));
    ASSERT_FALSE(reopened.isEmpty()) << app.onScreen();
    EXPECT_NE(reopened, settings) << "the closed window came back instead of a fresh one";
    EXPECT_TRUE(app.windows(QStringLiteral("^Zelo Vantis Settings$"), false).size() == 1)
        << app.onScreen();

    EXPECT_FALSE(app.openCustomExport().isEmpty()) << app.onScreen();
}

// While the size list is open, Return picks its entry and the window stays; the next Return, with
// no list open, presses Export, which remembers the picked size and closes the window.
TEST(WindowsOnTheDesktop, ReturnPicksTheOpenListsEntryThenExports) {
    App app;
    ASSERT_TRUE(app.launch());
    const QString window = app.openCustomExport();
    ASSERT_FALSE(window.isEmpty()) << app.onScreen();

    // The file name has the focus; the next control is the size picker. Space opens its list, a
    // window of its own.
    const qsizetype before = app.windows(QStringLiteral(".*")).size();
    ASSERT_TRUE(key(QStringLiteral("Tab")));
    ASSERT_TRUE(key(QStringLiteral("space")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app.windows(QStringLiteral(".*")).size() > before; }, kWait))
        << "the list did not open; " << app.onScreen();
    ASSERT_TRUE(key(QStringLiteral("Down")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app.windows(QStringLiteral(".*")).size() == before; }, kWait))
        << app.onScreen();
    ASSERT_TRUE(app.windows(QStringLiteral(".*")).contains(window))
        << "Return in the list closed the window; " << app.onScreen();
    EXPECT_FALSE(app.stored(QStringLiteral("lastCustomExportLutQuality")).isValid())
        << "nothing is remembered before Export";

    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(app.waitUntilGone(window)) << app.onScreen();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.stored(QStringLiteral("lastCustomExportLutQuality")).isValid(); }, kWait));
    EXPECT_EQ(app.stored(QStringLiteral("lastCustomExportLutQuality")).toInt(), 17);
}

} // namespace

int main(int argc, char** argv) {
    return zv::test::runOnTestDesktop<QApplication>(argc, argv);
}
