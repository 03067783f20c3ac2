/*
 * Runs the folder panel for either capture folder. CaptureFolder::lut maps to outputDirectory and
 * any other value maps to drxOutputDirectory. The same mapping sets both the panel's starting
 * folder and where a confirmed path is stored; an empty result leaves the setting alone.
 */
#include "app/windows/settings/CaptureFolderPanel.h"

#include "app/capture/CaptureSettings.h"
#include "app/windows/widgets/OpenPanels.h"

namespace zv {

void runCaptureFolderPanel(const WindowServices& services, CaptureFolder folder,
                           const QString& message, QWidget* parent) {
    CaptureSettings& settings = services.settings;
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::folder;
    request.message = message;
    request.startDirectory =
        folder == CaptureFolder::lut ? settings.outputDirectory() : settings.drxOutputDirectory();
    if (const auto path = services.panels.run(request, parent)) {
        if (folder == CaptureFolder::lut)
            settings.setOutputDirectory(*path);
        else
            settings.setDrxOutputDirectory(*path);
    }
}

} // namespace zv
