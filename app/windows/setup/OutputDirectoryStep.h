#pragma once

#include <QWidget>

class QLabel;

// The folder the captures write their LUT files into, with a warning while none is chosen or the
// chosen one is a folder the capture would refuse.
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
    QLabel* m_warningText = nullptr;
};

} // namespace zv
