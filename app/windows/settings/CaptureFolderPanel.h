#pragma once

#include "app/capture/CapturePlan.h"
#include "app/windows/WindowServices.h"

#include <QString>

class QWidget;

// The folder panel of a settings row whose folder the captures write into: it opens on the folder
// the setting holds, and a confirmed choice is stored at once; a cancelled one changes nothing.
namespace zv {

void runCaptureFolderPanel(const WindowServices& services, CaptureFolder folder,
                           const QString& message, QWidget* parent);

} // namespace zv
