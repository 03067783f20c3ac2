#pragma once

#include "app/capture/CapturePlan.h"

#include <QLabel>

// The line under a settings row whose folder the captures write into: while a capture would refuse
// the folder the setting holds, it says why in the capture's words; else it is hidden. The folder
// is kept either way, as it is wherever a folder is chosen, so that the reason stays in sight until
// another one is chosen, also for a folder stored before or edited by hand.
namespace zv {

class CaptureSettings;

class CaptureFolderWarning : public QLabel {
    Q_OBJECT
public:
    CaptureFolderWarning(CaptureSettings& settings, CaptureFolder folder,
                         QWidget* parent = nullptr);

private:
    void refresh();

    CaptureSettings& m_settings;
    CaptureFolder m_folder;
};

} // namespace zv
