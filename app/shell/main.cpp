#include "app/shell/AppShell.h"
#include "app/shell/ZeloVantisApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZeloVantis"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelo Vantis"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zelovantis"));
    QApplication::setQuitOnLastWindowClosed(
        zv::AppShell::applicationShouldTerminateAfterLastWindowClosed());
    zv::ZeloVantisApp zeloVantis;
    zeloVantis.start();
    return QApplication::exec();
}
