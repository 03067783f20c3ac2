#include "app/shell/AppShell.h"
#include "app/shell/ZeloVantisApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The name the desktop shows for a window without a title of its own, such as the tray
    // icon's. No display name: on X11 Qt would append it to every window title ("Setup — Zelo
    // Vantis"), and every window carries its full title itself. (The settings store names itself.)
    QApplication::setApplicationName(QStringLiteral("Zelo Vantis"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zelovantis"));
    QApplication::setQuitOnLastWindowClosed(
        zv::AppShell::applicationShouldTerminateAfterLastWindowClosed());
    zv::ZeloVantisApp zeloVantis;
    zeloVantis.start();
    return QApplication::exec();
}
