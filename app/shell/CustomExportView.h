#pragma once

#include "app/shell/CustomExportForm.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The custom-export form: its own folder, full file name, LUT size, precision, clamp and DRX
// choice, starting from the remembered custom-export choices. Export remembers the choices,
// closes the window and then starts the capture; nothing else writes a setting.
namespace zv {

class CaptureService;
class CaptureSettings;
class OpenPanels;

class CustomExportView : public QWidget {
    Q_OBJECT
public:
    // Starts the capture with these choices once the window has closed; the application queues
    // it on the capture service, so no click handler stays on the stack while it runs.
    using StartCapture =
        std::function<void(CaptureService&, CaptureSettings&, const CaptureExportOverride&)>;

    CustomExportView(CaptureSettings& settings, CaptureService& captureService, OpenPanels& panels,
                     std::function<void()> onCancel, std::function<void()> onExport,
                     StartCapture startCapture, QWidget* parent = nullptr);

    const CustomExportForm& form() const { return m_form; }
    std::optional<QString> validationMessage() const;
    bool canExport() const;

    // Puts the focus in the file-name field with its text selected, so typing replaces it.
    void focusFilename();

    void selectOutputDirectory();
    void exportLut();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    CaptureSettings& m_settings;
    CaptureService& m_captureService;
    OpenPanels& m_panels;
    std::function<void()> m_onCancel;
    std::function<void()> m_onExport;
    StartCapture m_startCapture;
    CustomExportForm m_form;

    QLabel* m_folderIcon;
    QLabel* m_folderText;
    QLineEdit* m_filename;
    QComboBox* m_lutQuality;
    QSpinBox* m_precision;
    QCheckBox* m_clamp;
    QCheckBox* m_drx;
    QWidget* m_validationRow;
    QLabel* m_validationText;
    QPushButton* m_export;
};

} // namespace zv
