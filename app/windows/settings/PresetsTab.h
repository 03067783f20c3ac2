#pragma once

#include "app/windows/WindowServices.h"
#include "app/windows/settings/PresetList.h"
#include "app/windows/settings/SettingsForm.h"

#include <QUuid>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The Presets tab: the preset list with its selection and "Active" badge, add and remove, the
// editor of the selected preset with its sample file name, and the presets file's export and
// import. Failures of the file show in the tab's alert.
namespace zv {

class PresetListBox;

class PresetsTab : public SettingsForm {
    Q_OBJECT
public:
    explicit PresetsTab(const WindowServices& services, QWidget* parent = nullptr);

    std::optional<QUuid> selectedPresetId() const { return m_list.selectedPresetId(); }
    // The text of the last alert; empty until one was shown.
    const QString& importErrorMessage() const { return m_importErrorMessage; }

    // A click on a row: selects its preset and nothing else.
    void selectPreset(const QUuid& id);
    void addPreset();
    void removeSelectedPreset();
    void exportPresets();
    void importPresets();

private:
    void refresh();
    void showImportError(const QString& message);
    QLineEdit* addEditorField(QFormLayout* section, const QString& title, PresetField field,
                              const char* name);

    WindowServices m_services;
    PresetList m_list;
    QString m_importErrorMessage;
    PresetListBox* m_listBox = nullptr;
    QPushButton* m_remove = nullptr;
    QList<QFormLayout*> m_editorSections;
    QList<std::pair<QLineEdit*, PresetField>> m_editorFields;
    QLabel* m_preview = nullptr;
};

} // namespace zv
