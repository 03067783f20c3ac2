#pragma once

#include <QWidget>

// The folder the captures write their LUT files into, with a warning while none is chosen.
namespace zv {

class CaptureSettings;
class OpenPanels;

class OutputDirectoryStep : public QWidget {
    Q_OBJECT
public:
    OutputDirectoryStep(CaptureSettings& settings, OpenPanels& panels, QWidget* parent = nullptr);

    // The action of "Browse...": the folder panel; a chosen folder is stored at once.
    void selectOutputDirectoryWizard();

private:
    void refresh();

    CaptureSettings& m_settings;
    OpenPanels& m_panels;
    QWidget* m_warning = nullptr;
};

} // namespace zv
