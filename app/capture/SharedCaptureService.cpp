// The application's capture service and what it needs, made on first use and kept for the whole
// run. Apart from CaptureService.cpp because the alerts need QtWidgets.
#include "app/capture/CaptureService.h"
#include "app/capture/MessageBoxCaptureAlerts.h"
#include "app/platform/DesktopNotifier.h"
#include "app/platform/TrayNotifier.h"
#include "app/resolve/ResolveConnector.h"

namespace zv {

CaptureService& CaptureService::shared() {
    static MessageBoxCaptureAlerts alerts;
    static DesktopNotifier notifier(QDBusConnection::sessionBus(), &TrayNotifier::shared());
    static CaptureService* const instance =
        new CaptureService(ResolveConnector::shared(), TriggerFileManager(), alerts, notifier);
    return *instance;
}

} // namespace zv
