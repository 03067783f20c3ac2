#include "app/platform/StandardStreams.h"
#include "app/platform/TerminationSignals.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchDecision.h"
#include "app/shell/SecondLaunchNotice.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/ZeloVantisApp.h"
#include "common/PrivateTempFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv) {
    // Before anything opens a descriptor: a closed standard input would otherwise be the next
    // pipe made for a child, which then starts without one.
    zv::keepStandardStreamsOpen();
    // A logout or a kill ends the application as "Quit" does, never in the middle of a capture;
    // an alert that waits for an answer is answered "Cancel". Caught from here to the process's
    // end, so that neither start-up nor teardown (the objects of main, then the shared services)
    // ends at a signal's default action: the object is never destroyed, so the actions never
    // come back. What comes before the event loop runs is handed over once it does.
    static zv::TerminationSignals& termination = *new zv::TerminationSignals;
    if (!termination.error().isEmpty())
        std::fprintf(stderr, "ZeloVantis: %s\n", qPrintable(termination.error()));

    QApplication app(argc, argv);
    termination.listen();
    // The name the desktop shows for a window without a title of its own, such as the tray
    // icon's. No display name: on X11 Qt would append it to every window title ("Setup — Zelo
    // Vantis"), and every window carries its full title itself. (The settings store names itself.)
    QApplication::setApplicationName(QStringLiteral("Zelo Vantis"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zelovantis"));

    // A second launch only brings the running copy's panel up: no second icon, no second grab
    // of the shortcuts. One that cannot reach the running copy says so, and a signal closes what
    // it says.
    const zv::TempFolder temp = zv::privateTempFolder();
    zv::SingleInstance instance(temp.ok() ? QString::fromStdString(temp.path) : QString());
    const zv::SingleInstance::Claim claim = instance.claim();
    const zv::LaunchDecision launch =
        zv::decideLaunch(claim, instance.error(), [](const QString& reason) {
            QPointer<QMessageBox> open;
            const QMetaObject::Connection closing =
                QObject::connect(&termination, &zv::TerminationSignals::received, [&open] {
                    if (open)
                        open->reject();
                });
            zv::showSecondLaunchNotice(reason, &open);
            QObject::disconnect(closing);
        });
    if (!launch.goesOn)
        return launch.exitStatus;

    QApplication::setQuitOnLastWindowClosed(
        zv::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    // A signal that comes while the application is built is kept for the event loop below, which
    // a quit can end.
    zv::ZeloVantisApp* running = nullptr;
    bool endAsked = false;
    QObject::connect(&termination, &zv::TerminationSignals::received, &app, [&] {
        if (running)
            running->quit();
        else
            endAsked = true;
    });
    zv::ZeloVantisApp zeloVantis;
    QObject::connect(&instance, &zv::SingleInstance::activationRequested, &app,
                     [&zeloVantis] { zeloVantis.showPanel(); });
    running = &zeloVantis;
    zeloVantis.start();
    if (endAsked)
        QMetaObject::invokeMethod(
            &app, [&zeloVantis] { zeloVantis.quit(); }, Qt::QueuedConnection);
    const int status = QApplication::exec();
    running = nullptr;
    return status;
}
