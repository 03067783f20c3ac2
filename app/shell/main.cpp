#include "app/platform/TerminationSignals.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/SecondLaunchNotice.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/ZeloVantisApp.h"
#include "common/PrivateTempFolder.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The name the desktop shows for a window without a title of its own, such as the tray
    // icon's. No display name: on X11 Qt would append it to every window title ("Setup — Zelo
    // Vantis"), and every window carries its full title itself. (The settings store names itself.)
    QApplication::setApplicationName(QStringLiteral("Zelo Vantis"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zelovantis"));

    // A second launch only brings the running copy's panel up: no second icon, no second grab
    // of the shortcuts. One that cannot reach the running copy says so.
    const zv::TempFolder temp = zv::privateTempFolder();
    zv::SingleInstance instance(temp.ok() ? QString::fromStdString(temp.path) : QString());
    const zv::SingleInstance::Claim claim = instance.claim();
    if (!zv::launchGoesOn(claim, instance.error()))
        return 0;

    QApplication::setQuitOnLastWindowClosed(
        zv::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    zv::ZeloVantisApp zeloVantis;
    QObject::connect(&instance, &zv::SingleInstance::activationRequested, &app,
                     [&zeloVantis] { zeloVantis.showPanel(); });
    // A logout or a kill ends the application as "Quit" does, never in the middle of a capture;
    // an alert that waits for an answer is answered "Cancel".
    zv::TerminationSignals termination;
    if (!termination.error().isEmpty())
        std::fprintf(stderr, "ZeloVantis: %s\n", qPrintable(termination.error()));
    QObject::connect(&termination, &zv::TerminationSignals::received, &app,
                     [&zeloVantis] { zeloVantis.quit(); });
    zeloVantis.start();
    return QApplication::exec();
}
