// One capture as the application runs it, for a test that signals this process's whole group the
// way a terminal or a logout does. Like the application, it takes a termination signal as a
// request to end once the capture has: alerts still to come are answered "Cancel", the capture
// goes on to its end. Prints how the capture ended; exits with 0, or 2 when the grade was left
// changed.
//
// Arguments: settings file (INI), stand-in's application folder, interpreter, request folder,
// the answer to the spatial-effects alert ("continue" or "autoDisable").

#include "app/capture/CaptureAlerts.h"
#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/platform/Notifier.h"
#include "app/platform/PlatformPaths.h"
#include "app/platform/TerminationSignals.h"
#include "app/resolve/ResolveConnector.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>
#include <memory>

namespace {

using namespace std::chrono_literals;

class AnsweringAlerts : public zv::CaptureAlerts {
public:
    explicit AnsweringAlerts(zv::PreflightChoice choice) : m_choice(choice) {}
    bool showOverwriteConfirmation(const QString&) override { return true; }
    zv::PreflightAnswer showPreflightWarning(const QList<zv::PreflightWarning>&) override {
        return {m_choice, false};
    }
    void showCleanupFailure(const QString& description) override {
        QTextStream(stdout) << "alert: " << description << Qt::endl;
    }

private:
    zv::PreflightChoice m_choice;
};

class PrintingNotifier : public zv::Notifier {
public:
    void notify(const QString& title, const QString& body) override {
        QTextStream(stdout) << "notification: " << title << ": " << body << Qt::endl;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6)
        return 64;
    zv::TerminationSignals termination;

    zv::PlatformPaths paths = zv::linuxPlatformPaths();
    paths.resolveAppCandidates = {arguments[2]};
    paths.defaultResolveAppPath = arguments[2];
    paths.scriptApiPath = arguments[2] + QStringLiteral("/Developer/Scripting");
    paths.scriptModulesPath = paths.scriptApiPath + QStringLiteral("/Modules");
    paths.pythonCandidates = {arguments[3]};
    zv::ResolveConnector connector(paths, zv::BridgeLimits{60s, 30s, 30s});
    zv::CaptureSettings settings(std::make_unique<QSettings>(arguments[1], QSettings::IniFormat),
                                 paths);
    AnsweringAlerts alerts(arguments[5] == QLatin1String("autoDisable")
                               ? zv::PreflightChoice::autoDisable
                               : zv::PreflightChoice::continueAnyway);
    PrintingNotifier notifier;
    zv::CaptureService service(connector, zv::TriggerFileManager(arguments[4]), alerts, notifier,
                               60s);
    QObject::connect(&termination, &zv::TerminationSignals::received, &service,
                     [&service] { service.cancelAlerts(); });

    service.capture(settings);
    return service.lastCleanupFailed() ? 2 : 0;
}
