#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// Windows on the test desktop as the X server and the window manager see them, by their ids as
// xdotool prints them: what a test of a program driven from outside reads and does.
namespace zv::test {

class DesktopWindows {
public:
    // Runs a desktop tool and hands back what it printed, trimmed; empty when it failed.
    static QString output(const QString& program, const QStringList& arguments);
    static QString xdotool(const QStringList& arguments);

    static QString activeWindow();
    static QString name(const QString& window);
    static QRect geometry(const QString& window);

    // A click at a point of the window, in its own coordinates; negative values count from the
    // right or bottom edge.
    static bool click(const QString& window, int x, int y);
    static bool click(const QString& window, QPoint at) { return click(window, at.x(), at.y()); }

    // What the close button in a window's title bar does: the window manager asks the program
    // to close the window.
    static bool requestClose(const QString& window);

    // The window as the X server shows it now; null when it is not on screen.
    static QImage screenshot(const QString& window);
    // The whole screen, kept in a file in the working folder so that a failed step can say what
    // was on screen; the file's path.
    static QString saveScreen();

    // Whether the window is a tray icon: on screen inside the tray's window, so neither managed
    // by the window manager (which marks the windows it manages with WM_STATE) nor a tooltip or
    // menu (whose parent is the root window).
    static bool isTrayIcon(const QString& window);
    // Whether the window is a popup that belongs to the owner window, such as its open drop-down
    // list: on screen, placed by the program itself (not managed by the window manager), kept
    // with the owner (WM_TRANSIENT_FOR), and no tooltip (_NET_WM_WINDOW_TYPE_TOOLTIP).
    static bool isPopupOf(const QString& window, const QString& owner);
};

} // namespace zv::test
