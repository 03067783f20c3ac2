#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class QToolButton;

// The middle of the tray panel: the NAMING and LUT SETTINGS columns, the hint shown while
// auto-increment is off, the next file name and the LUT destination with its folder chooser.
// Every control shows the shared settings and writes each edit at once; a change made elsewhere
// shows at once too. Nothing is kept here.
namespace zv {

class BoundedStepper;
class CaptureSettings;
class OpenPanels;

class MenuBarSettingsArea : public QWidget {
    Q_OBJECT
public:
    // Both must outlive the area. homeDirectory is what the destination row shows as "~".
    MenuBarSettingsArea(CaptureSettings& settings, OpenPanels& panels, QString homeDirectory,
                        QWidget* parent = nullptr);

    // Runs the folder chooser and stores the chosen folder; a cancelled chooser changes nothing.
    void selectOutputDirectory();

    // Set while a modal panel of the area runs, so the popup around it stays open meanwhile.
    bool isRunningPanel() const { return m_runningPanel; }

    // For tests and screenshots: the controls, by what they edit.
    QComboBox* presetPicker() const { return m_presetPicker; }
    QToolButton* saveButton() const { return m_saveButton; }
    QLineEdit* showField() const { return m_showField; }
    QLineEdit* idtField() const { return m_idtField; }
    QLineEdit* odtField() const { return m_odtField; }
    QLineEdit* noteField() const { return m_noteField; }
    BoundedStepper* versionStepper() const { return m_versionStepper; }
    QToolButton* resetButton() const { return m_resetButton; }
    QCheckBox* autoIndexToggle() const { return m_autoIndex; }
    QComboBox* lutSizePicker() const { return m_lutSizePicker; }
    BoundedStepper* precisionStepper() const { return m_precisionStepper; }
    QCheckBox* clampToggle() const { return m_clamp; }
    QCheckBox* drxToggle() const { return m_drx; }
    QComboBox* nodeGraphPicker() const { return m_nodeGraphPicker; }
    QWidget* autoIncrementHint() const { return m_hint; }
    QLabel* filenamePreview() const { return m_preview; }
    // Under the preview, shown only when a capture would refuse the name.
    QLabel* filenameProblem() const { return m_previewProblem; }
    QLabel* destinationLabel() const { return m_destination; }
    QLabel* destinationIcon() const { return m_destinationIcon; }
    // Under the destination, shown only when a capture would refuse the folder.
    QLabel* destinationProblem() const { return m_destinationProblem; }
    QToolButton* chooseFolderButton() const { return m_chooseButton; }

protected:
    // Each time the panel comes on screen its file-name preview is made afresh, so a "{time}" in
    // the template shows the moment it opened, not the last change of a setting.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeNamingColumn();
    QWidget* makeLutColumn();
    QWidget* makeHint();
    QWidget* makePreview();
    QWidget* makeDestination();
    QWidget* namingField(const QString& label, QLineEdit*& field);
    void connectSettings();
    // Reads every shown value from the settings again.
    void refresh();
    void showPreview();

    CaptureSettings& m_settings;
    OpenPanels& m_panels;
    QString m_home;
    bool m_runningPanel = false;

    QComboBox* m_presetPicker = nullptr;
    QToolButton* m_saveButton = nullptr;
    QLineEdit* m_showField = nullptr;
    QLineEdit* m_idtField = nullptr;
    QLineEdit* m_odtField = nullptr;
    QLineEdit* m_noteField = nullptr;
    BoundedStepper* m_versionStepper = nullptr;
    QToolButton* m_resetButton = nullptr;
    QCheckBox* m_autoIndex = nullptr;
    QComboBox* m_lutSizePicker = nullptr;
    BoundedStepper* m_precisionStepper = nullptr;
    QCheckBox* m_clamp = nullptr;
    QCheckBox* m_drx = nullptr;
    QComboBox* m_nodeGraphPicker = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_previewProblem = nullptr;
    QLabel* m_destinationIcon = nullptr;
    QLabel* m_destination = nullptr;
    QLabel* m_destinationProblem = nullptr;
    QToolButton* m_chooseButton = nullptr;
};

} // namespace zv
