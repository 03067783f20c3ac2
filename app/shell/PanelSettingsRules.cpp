/*
 * Turns the stored naming presets and the four naming fields of CaptureSettings into what the
 * panel's preset picker, save button and destination row need. Each rule reads the settings
 * afresh. updatePresetFromFields and pickPreset write back only through setSavedPresets,
 * applyPreset or setSelectedPresetId, so the picker and the save button follow whatever was last
 * stored.
 */
#include "app/shell/PanelSettingsRules.h"

#include "app/capture/CaptureSettings.h"
#include "app/capture/GeneratedFilename.h"

#include <variant>

namespace zv {

QList<PresetPickerEntry> presetPickerEntries(const QList<NamingPreset>& presets) {
    // Custom is seeded first, so picker index 0 always means no preset and stored preset i sits at
    // index i + 1.
    QList<PresetPickerEntry> entries{{QStringLiteral("Custom"), std::nullopt}};
    for (const NamingPreset& preset : presets)
        entries.append({preset.name, preset.id});
    return entries;
}

namespace {

// The position of the selected preset in the stored list, or -1.
qsizetype selectedIndex(const CaptureSettings& settings, const QList<NamingPreset>& presets) {
    const std::optional<QUuid> selected = settings.selectedPresetId();
    if (!selected)
        return -1;
    // The search stops at the first equal id, so with duplicate ids only the first of them is ever
    // selected, compared or updated.
    for (qsizetype i = 0; i < presets.size(); ++i) {
        if (presets[i].id == *selected)
            return i;
    }
    return -1;
}

} // namespace

std::optional<NamingPreset> selectedPreset(const CaptureSettings& settings) {
    const QList<NamingPreset> presets = settings.savedPresets();
    const qsizetype index = selectedIndex(settings, presets);
    if (index < 0)
        return std::nullopt;
    return presets[index];
}

bool canUpdatePreset(const CaptureSettings& settings) {
    const std::optional<NamingPreset> preset = selectedPreset(settings);
    if (!preset)
        return false;
    // Picking fills only a preset's non-empty values, so a preset with an empty value can leave
    // this true straight after it was picked, when that field was not empty.
    return preset->show != settings.showName() || preset->idt != settings.idtName() ||
           preset->odt != settings.odtName() || preset->note != settings.noteName();
}

void updatePresetFromFields(CaptureSettings& settings) {
    QList<NamingPreset> presets = settings.savedPresets();
    const qsizetype index = selectedIndex(settings, presets);
    if (index < 0)
        return;
    // The edit goes into the local list, and it reaches the settings only once the whole list is
    // stored back below.
    NamingPreset& preset = presets[index];
    preset.show = settings.showName();
    preset.idt = settings.idtName();
    preset.odt = settings.odtName();
    preset.note = settings.noteName();
    settings.setSavedPresets(presets);
}

void pickPreset(CaptureSettings& settings, const std::optional<QUuid>& id) {
    if (id) {
        for (const NamingPreset& preset : settings.savedPresets()) {
            if (preset.id == *id) {
                settings.applyPreset(preset);
                return;
            }
        }
    }
    // Reached both for Custom and for an id that matches no stored preset; the fields keep their
    // values either way.
    settings.setSelectedPresetId(std::nullopt);
}

QString outputFilenamePreview(const CaptureSettings& settings) {
    return settings.generateFilename() + QStringLiteral(".cube");
}

std::optional<QString> outputFilenameProblem(const CaptureSettings& settings) {
    const std::variant<QString, CaptureError> name = checkedGeneratedFilename(settings);
    const CaptureError* error = std::get_if<CaptureError>(&name);
    // A name that passes the check holds a QString, so get_if yields null and there is nothing to
    // show.
    if (!error || *error == CaptureError::emptyFilename)
        return std::nullopt;
    return errorDescription(*error);
}

QString lutDestinationDisplay(const QString& outputDirectory, const QString& homeDirectory) {
    if (outputDirectory.isEmpty())
        return QStringLiteral("No LUT folder selected");
    QString home = homeDirectory;
    // Trailing slashes are stripped before comparing: home "/home/user/" and folder
    // "/home/user/LUTs" give "~/LUTs", while "/home/username" fails the prefix test below and is
    // shown whole.
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    // An empty or root home is not abbreviated, since otherwise every absolute path would start
    // with "~".
    if (home.isEmpty() || home == QLatin1String("/"))
        return outputDirectory;
    if (outputDirectory == home)
        return QStringLiteral("~");
    if (outputDirectory.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + outputDirectory.mid(home.size());
    return outputDirectory;
}

} // namespace zv
