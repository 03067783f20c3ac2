#include "app/shell/AppDelegate.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/ZeloVantisApp.h"
#include "common/PrivateTempFolder.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZeloVantis"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelo Vantis"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zelovantis"));

    // A second launch only brings the running copy's panel up: no second icon, no second grab
    // of the shortcuts.
    const zv::TempFolder temp = zv::privateTempFolder();
    zv::SingleInstance instance(temp.ok() ? QString::fromStdString(temp.path) : QString());
    const zv::SingleInstance::Claim claim = instance.claim();
    if (!instance.error().isEmpty())
        std::fprintf(stderr, "ZeloVantis: %s\n", qPrintable(instance.error()));
    if (claim == zv::SingleInstance::Claim::handedOver ||
        claim == zv::SingleInstance::Claim::unanswered)
        return 0;

    QApplication::setQuitOnLastWindowClosed(
        zv::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    zv::ZeloVantisApp zeloVantis;
    QObject::connect(&instance, &zv::SingleInstance::activationRequested, &app,
                     [&zeloVantis] { zeloVantis.showPanel(); });
    zeloVantis.start();
    return QApplication::exec();
}
