#pragma once

#include <QString>
#include <QStringList>

// The C++ side of the test desktop (see README.md): a test program calls enter() before it makes
// its QApplication, then drives the desktop with xdotool and reads the notifications shown.
namespace zv::test {

class TestDesktop {
public:
    // Takes DISPLAY and DBUS_SESSION_BUS_ADDRESS from the file named by ZV_DESKTOP_ENV into this
    // process's environment and selects Qt's X11 platform. False, with the reason, when the
    // variable or the file is missing (the test was run without the desktop fixture).
    static bool enter(QString* error);

    // Runs xdotool with these arguments while this thread's events keep flowing, so the
    // program under test sees what xdotool does. True when it ran and succeeded.
    static bool xdotool(const QStringList& arguments);

    // The summaries of every notification shown since the desktop started, oldest first
    // (notifications still on screen are closed into the history first).
    static QStringList notificationSummaries();
    // The same, each as "summary: body", to say why something failed.
    static QStringList notifications();
};

} // namespace zv::test
