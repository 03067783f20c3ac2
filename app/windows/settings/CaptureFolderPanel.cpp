#include "app/windows/settings/CaptureFolderPanel.h"

#include "app/capture/CapturePlan.h"
#include "app/windows/WindowServices.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QObject>

namespace zv {

std::optional<QString> chooseCaptureFolder(const WindowServices& services, const QString& message,
                                           const QString& startDirectory, CaptureError refusal,
                                           QWidget* parent) {
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::folder;
    request.message = message;
    request.startDirectory = startDirectory;
    const std::optional<QString> folder = services.panels.run(request, parent);
    if (folder && holdsControlCharacter(*folder)) {
        services.dialogs.showAlert(QObject::tr("Cannot Use This Folder"), errorDescription(refusal),
                                   parent);
        return std::nullopt;
    }
    return folder;
}

} // namespace zv
