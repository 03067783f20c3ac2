#pragma once

#include "app/capture/LutQualityOption.h"
#include "app/capture/NamingPreset.h"
#include "app/capture/NodeGraphType.h"
#include "app/capture/OptionLabels.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The rules behind the panel's naming and LUT controls, apart from the widgets: which presets the
// picker lists, when the save button takes a click, what saving and picking write, and the texts
// the area shows. Every rule reads and writes the settings directly; nothing is kept here.
namespace zv {

class CaptureSettings;

// One entry of the preset picker: "Custom" (no id) first, then every stored preset in list order.
struct PresetPickerEntry {
    QString label;
    std::optional<QUuid> id;

    bool operator==(const PresetPickerEntry&) const = default;
};
QList<PresetPickerEntry> presetPickerEntries(const QList<NamingPreset>& presets);

// The selected preset: the first stored one with the selected id; none without a selection or
// when no stored preset has that id.
std::optional<NamingPreset> selectedPreset(const CaptureSettings& settings);

// True when a stored preset is selected and any of its four naming values differs from the field.
bool canUpdatePreset(const CaptureSettings& settings);

// Writes the four naming fields, empty ones included, into the selected preset and stores the
// list; does nothing without a selected preset.
void updatePresetFromFields(CaptureSettings& settings);

// What picking an entry does: a stored preset is applied (its non-empty values fill the fields and
// it is selected); "Custom", or an id no longer stored, clears the selection and keeps the fields.
void pickPreset(CaptureSettings& settings, const std::optional<QUuid>& id);

// The next output file's name as the panel previews it.
QString outputFilenamePreview(const CaptureSettings& settings);
// Why a capture would refuse that name because it leaves the LUT folder (the capture's own
// message); none when the name is a plain file name or empty (a capture says so itself).
std::optional<QString> outputFilenameProblem(const CaptureSettings& settings);

// "No LUT folder selected" for an empty folder; otherwise the folder with the home folder shown
// as "~".
QString lutDestinationDisplay(const QString& outputDirectory, const QString& homeDirectory);

// The version stepper's range; a capture's version bump may still go past it.
inline constexpr int kVersionStepperMinimum = 1;
inline constexpr int kVersionStepperMaximum = 999;
inline constexpr int kPrecisionStepperMinimum = 1;
inline constexpr int kPrecisionStepperMaximum = 16;

} // namespace zv
