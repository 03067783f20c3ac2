#include "app/shell/AppShell.h"
#include "app/shell/ZeloVantisApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZeloVantis"));
    // No display name: on X11 Qt would append it to every window title ("Setup — Zelo Vantis").
    // Every window carries its full title itself.
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zelovantis"));
    QApplication::setQuitOnLastWindowClosed(
        zv::AppShell::applicationShouldTerminateAfterLastWindowClosed());
    zv::ZeloVantisApp zeloVantis;
    zeloVantis.start();
    return QApplication::exec();
}
