/*
 * Starts the program under test as a child process with its own settings, temporary and output
 * folders, and watches its windows from outside through xdotool and X queries. The constructor
 * makes the subfolder the store lives in. store writes values there before launch, and stored
 * reads them back afterwards from a fresh copy. launch sets the environment that launchAgain
 * reuses. The window queries filter by the launched process's id, so they find nothing before
 * launch. Waiting methods poll through QTest::qWaitFor, which keeps this process's events flowing
 * between tries.
 */
#include "testing/desktop/DesktopApp.h"

#include "testing/desktop/DesktopWindows.h"
#include "testing/desktop/TestDesktop.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace zv::test {

DesktopApp::DesktopApp(QString executable) : m_executable(std::move(executable)) {
    // All three folders must have been created. A failure is recorded in the running test, but
    // construction goes on.
    EXPECT_TRUE(m_config.isValid() && m_output.isValid() && m_temp.isValid());
    // storePath names a file inside this subfolder, so the folder is made here, before store or
    // the program writes to it.
    QDir().mkpath(m_config.filePath(QStringLiteral("ZeloVantis")));
}

DesktopApp::~DesktopApp() {
    // A program still running at the end is killed and given up to five seconds to exit, before
    // the member folders are removed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString DesktopApp::storePath() const {
    return m_config.filePath(QStringLiteral("ZeloVantis/ZeloVantis.conf"));
}

void DesktopApp::store(const QVariantMap& values) {
    QSettings settings(storePath(), QSettings::IniFormat);
    // Each key is written as given. QSettings writes the file out when settings is destroyed at
    // the end of the function.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QVariant DesktopApp::stored(const QString& key) {
    // Each read gets a new name from the counter (read1.ini, read2.ini, ...), so this process
    // never reads a copy whose contents QSettings may already hold.
    const QString copy = m_config.filePath(QStringLiteral("read%1.ini").arg(++m_reads));
    // QFile::copy does not overwrite, which is why every copy needs a new name. If the store is
    // missing, the copy fails and the value read is an invalid QVariant.
    QFile::copy(storePath(), copy);
    return QSettings(copy, QSettings::IniFormat).value(key);
}

bool DesktopApp::launch(const QString& tempFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's settings go under m_config, where storePath looks, rather than under the
    // user's own folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    // An empty argument means the run's own temporary folder. A folder that is passed in is shared
    // with whatever else uses it.
    environment.insert(QStringLiteral("TMPDIR"), tempFolder.isEmpty() ? m_temp.path() : tempFolder);
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(m_executable);
    // The program's output goes straight to this process's stdout and stderr, so no pipe needs
    // reading.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start();
    // True once the process has started within ten seconds. It does not wait for any window.
    return m_process.waitForStarted(10000);
}

int DesktopApp::launchAgain() const {
    QProcess again;
    // Copies the environment launch set, so the second copy sees the same settings and temporary
    // folder as the first.
    again.setProcessEnvironment(m_process.processEnvironment());
    again.setProcessChannelMode(QProcess::ForwardedChannels);
    again.start(m_executable, {});
    // Waits up to kWait (20 seconds) for the second copy to end on its own. One still running then
    // is killed and reported as -1.
    if (!again.waitForFinished(kWait)) {
        again.kill();
        again.waitForFinished(5000);
        return -1;
    }
    // A crash also gives -1, so it cannot be told apart from a program that exited with code -1.
    return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
}

QStringList DesktopApp::windows(const QString& pattern, bool onlyVisible) const {
    // Builds, for example, search --all --onlyvisible --pid 1234 --name <pattern>. With --all,
    // every condition must match, not just any one of them.
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all")};
    if (onlyVisible)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--pid") << QString::number(m_process.processId())
              << QStringLiteral("--name") << pattern;
    const QString found = DesktopWindows::xdotool(arguments);
    // The output is trimmed and holds one id per line. An empty result gives an empty list rather
    // than a list with one empty entry.
    return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
}

QStringList DesktopApp::shownWindows(const QString& pattern) const {
    QStringList shown;
    for (const QString& window : windows(pattern)) {
        const QSize size = DesktopWindows::geometry(window).size();
        // Windows 100 pixels or less on a side, such as tooltips, are left out. Tray icons are
        // left out by isTrayIcon whatever their size.
        if (size.width() > 100 && size.height() > 100 && !DesktopWindows::isTrayIcon(window))
            shown << window;
    }
    return shown;
}

std::string DesktopApp::onScreen() const {
    QStringList titles;
    // The pattern "." matches any title with at least one character. Each entry reads as the id
    // followed by the quoted title.
    for (const QString& window : windows(QStringLiteral(".")))
        titles << window + QStringLiteral(" '") + DesktopWindows::name(window) + QLatin1Char('\'');
    const QString active = DesktopWindows::activeWindow();
    const QString picture = DesktopWindows::saveScreen();
    return QStringLiteral("on screen: %1; active: %2 '%3'; picture: %4; notifications: %5")
        .arg(titles.join(QStringLiteral(" | ")), active, DesktopWindows::name(active), picture,
             TestDesktop::notifications().join(QStringLiteral(" | ")))
        .toStdString();
}

QString DesktopApp::waitForActive(const QString& pattern, int limit) const {
    QString window;
    (void)QTest::qWaitFor(
        [&] {
            const QString active = DesktopWindows::activeWindow();
            // The list is fetched again on each try, so a window that appears later is still
            // found. The active window counts only while it is in that list.
            window = windows(pattern).contains(active) ? active : QString();
            return !window.isEmpty();
        },
        limit);
    // Empty when limit milliseconds pass with no match.
    return window;
}

bool DesktopApp::waitUntilGone(const QString& window) const {
    // The pattern ".*" matches any title. Because only visible windows are listed, a window that
    // is merely hidden also counts as gone.
    return QTest::qWaitFor([&] { return !windows(QStringLiteral(".*")).contains(window); }, kWait);
}

bool DesktopApp::close(const QString& window) const {
    if (!DesktopWindows::requestClose(window)) {
        ADD_FAILURE() << "the close request for window " << window.toStdString()
                      << " could not be sent";
        return false;
    }
    if (waitUntilGone(window))
        return true;
    // A user's click on the close button is one request; a second one would hide a lost first.
    ADD_FAILURE() << "window " << window.toStdString() << " stayed open after one close request";
    return false;
}

QString DesktopApp::trayIcon() const {
    QString icon;
    (void)QTest::qWaitFor(
        [&] {
            // Searches without a name or --onlyvisible, since the icon is recognised by its place
            // in the tray. When several match, the last one is kept.
            const QString all =
                DesktopWindows::xdotool({QStringLiteral("search"), QStringLiteral("--pid"),
                                         QString::number(m_process.processId())});
            for (const QString& window : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (DesktopWindows::isTrayIcon(window))
                    icon = window;
            return !icon.isEmpty();
        },
        kWait);
    return icon;
}

QString DesktopApp::openPanel() const {
    const QString icon = trayIcon();
    EXPECT_FALSE(icon.isEmpty()) << "the tray shows the icon; " << onScreen();
    if (icon.isEmpty())
        return {};
    // A click that lands while another of our windows is going away can lose the panel to the
    // focus the window manager hands back; a user clicks again, and so does the test, but only
    // while no panel is shown, since a second click closes it.
    QString panel;
    (void)QTest::qWaitFor(
        [&] {
            // Clicks only while no panel is shown. A click that could not be sent ends this try
            // without waiting.
            if (shownWindows(QStringLiteral("^Zelo Vantis$")).isEmpty() &&
                !DesktopWindows::click(icon, 11, 11))
                return false;
            // Each try waits up to five seconds for the panel, so about four tries fit within
            // kWait's 20 seconds.
            panel = waitForActive(QStringLiteral("^Zelo Vantis$"), 5000);
            return !panel.isEmpty();
        },
        kWait);
    EXPECT_FALSE(panel.isEmpty()) << "a click on the tray icon opens the panel in front; "
                                  << onScreen();
    // The hand moves on to the panel, as a user's does. A pointer left on the icon makes the
    // panel take the next loss of focus for a click on the icon, and ignore a click that follows
    // within moments.
    if (!panel.isEmpty())
        TestDesktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), panel,
                              QStringLiteral("20"), QStringLiteral("20")});
    // Empty when the icon or the panel did not come. The failure has already been recorded.
    return panel;
}

} // namespace zv::test
