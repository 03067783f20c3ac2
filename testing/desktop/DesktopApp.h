#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <string>

// One run of the real application on the test desktop, driven from outside, over a settings
// store (XDG_CONFIG_HOME), a temporary folder (TMPDIR) and an output folder of its own. The
// temporary folder makes each run a user of its own to the one-copy-per-user hand-over, so a
// launch never reaches a copy that another test, another build tree's run or the user started.
namespace zv::test {

class DesktopApp {
public:
    // How long a step waits for the desktop to show what it expects.
    static constexpr int kWait = 20000;

    explicit DesktopApp(QString executable);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    QString storePath() const;
    QString outputFolder() const { return m_output.path(); }

    // Values in the store before the launch.
    void store(const QVariantMap& values);
    // A value as the program stored it. The store is read from a fresh copy, so nothing this
    // process cached of the file answers instead.
    QVariant stored(const QString& key);

    // The temporary folder is the run's own unless one is given (one the stand-in for the
    // colour application shares, say).
    bool launch(const QString& tempFolder = {});
    bool running() const { return m_process.state() == QProcess::Running; }
    // Launches the program once more as the last launch did (the same user, settings and
    // temporary folder) and lets it run to its end; its exit code, or -1 when it did not end.
    int launchAgain() const;
    QProcess& process() { return m_process; }

    // The program's windows (visible ones only, unless asked) whose title matches the pattern.
    QStringList windows(const QString& pattern, bool onlyVisible = true) const;
    // The program's windows whose title matches that are on screen, tooltips and the tray icon
    // left out.
    QStringList shownWindows(const QString& pattern) const;
    // What was on screen when a step failed: the titles of the program's visible windows, the
    // active window, a picture of the screen and the notifications shown.
    std::string onScreen() const;

    // The window in front once it is one of the program's whose title matches; empty when none
    // comes. (Tooltips and the tray icon carry the program's name as their title too, so the
    // active window is what counts.)
    QString waitForActive(const QString& pattern, int limit = kWait) const;
    bool waitUntilGone(const QString& window) const;
    // Asks for the window to be closed once, as the close button in its title bar does, and
    // waits until it is gone; a window still open then is a failure of the running test.
    bool close(const QString& window) const;

    // The tray icon: the program's window embedded in the desktop's tray; empty when none
    // comes.
    QString trayIcon() const;
    // A click on the tray icon, and the panel that comes up in front (failures are reported to
    // the running test).
    QString openPanel() const;

private:
    QString m_executable;
    QTemporaryDir m_config;
    QTemporaryDir m_output;
    QTemporaryDir m_temp;
    QProcess m_process;
    int m_reads = 0;
};

} // namespace zv::test
