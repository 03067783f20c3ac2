#pragma once

#include "app/capture/NamingPreset.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The Presets tab without widgets: the stored preset list, the tab's own selection (never
// stored) and what each action does to both. The list is read from the settings every time and
// every change stores the whole list at once; the active preset of captures is never touched.
namespace zv {

class CaptureSettings;

// One row of the list box.
struct PresetListRow {
    QUuid id;
    QString name;
    bool active = false;   // the preset captures use: shows the "Active" badge
    bool selected = false; // the tab's selection: highlighted
    friend bool operator==(const PresetListRow&, const PresetListRow&) = default;
};

// The editor's fields.
enum class PresetField { name, templateText, show, idt, odt, note };

class PresetList {
public:
    explicit PresetList(CaptureSettings& settings);

    std::optional<QUuid> selectedPresetId() const { return m_selectedPresetId; }
    // A click on a row: selects it and nothing else.
    void select(const QUuid& id) { m_selectedPresetId = id; }

    QList<PresetListRow> rows() const;
    // The first stored preset with the selected id; none without a selection or such preset.
    std::optional<NamingPreset> selectedPreset() const;
    // While something is selected and the list holds at least two presets, so the last one
    // can never be removed here.
    bool canRemove() const;

    // How many more presets the list can take (kMaxPresets in all).
    qsizetype room() const;
    // Appends "New Preset" with a fresh id and selects it; false, changing nothing, when the
    // list is full.
    bool add();
    // Removes every preset with the selected id, stores the list and selects its first preset.
    void removeSelected();
    // Sets one field of the selected preset, exactly as typed up to kPresetMemberMaxLength
    // characters; nothing without a selection.
    void edit(PresetField field, const QString& value);
    // Appends the presets with fresh ids, in their order, and selects the last one; false,
    // changing nothing, when they do not fit in the room left.
    bool append(const QList<NamingPreset>& presets);

private:
    CaptureSettings& m_settings;
    std::optional<QUuid> m_selectedPresetId;
};

// A name as one line of the list: every line break and control character a blank, so a name
// pasted with them neither adds lines to its row nor shows boxes.
QString presetRowText(const QString& name);

// The field's text in a preset.
const QString& presetField(const NamingPreset& preset, PresetField field);

// A sample file name from the preset alone: its default values (or "SHOW", "IDT", "ODT",
// "NOTE" where empty) and fixed samples for version, date and time, placeholders matched in
// their exact case, nothing collapsed or trimmed, ".cube" appended.
QString previewFilename(const NamingPreset& preset);

} // namespace zv
