/*
 * Backs the Presets tab without any widgets. PresetList reads the preset list from CaptureSettings
 * on every call, edits a copy and stores the whole copy back, while its own selection id lives
 * only in the object. fieldOf maps the editor's field enum onto a preset member, both for writing
 * in edit and for reading in presetField. presetRowText flattens a name for its row, and
 * previewFilename fills a template with the preset's default values or with samples.
 */
#include "app/windows/settings/PresetList.h"

#include "app/capture/CaptureSettings.h"
#include "app/capture/PresetLimits.h"

#include <algorithm>

namespace zv {

namespace {

// The field in a preset, const or not.
template <typename Preset> auto& fieldOf(Preset& preset, PresetField field) {
    switch (field) {
    case PresetField::name:
        return preset.name;
    case PresetField::templateText:
        return preset.templateText;
    case PresetField::show:
        return preset.show;
    case PresetField::idt:
        return preset.idt;
    case PresetField::odt:
        return preset.odt;
    case PresetField::note:
        return preset.note;
    }
    // Reached only for a value outside the six enumerators, so such a field reads and writes the
    // name.
    return preset.name;
}

QString orSample(const QString& value, const QString& sample) {
    return value.isEmpty() ? sample : value;
}

} // namespace

PresetList::PresetList(CaptureSettings& settings) : m_settings(settings) {}

QString presetRowText(const QString& name) {
    QString line = name;
    // Each character is replaced one for one, so the length stays the same: "A\nB" becomes "A B",
    // and a tab, being a control character, becomes a blank too.
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return line;
}

QList<PresetListRow> PresetList::rows() const {
    // A row is active when its id equals the stored selected preset id, so with no stored id no
    // row is active. Rows follow the stored order, one per preset, duplicates included.
    const std::optional<QUuid> active = m_settings.selectedPresetId();
    QList<PresetListRow> rows;
    for (const NamingPreset& preset : m_settings.savedPresets()) {
        rows.append({preset.id, preset.name, active == preset.id, m_selectedPresetId == preset.id});
    }
    return rows;
}

std::optional<NamingPreset> PresetList::selectedPreset() const {
    if (!m_selectedPresetId) {
        return std::nullopt;
    }
    for (const NamingPreset& preset : m_settings.savedPresets()) {
        if (preset.id == *m_selectedPresetId) {
            return preset;
        }
    }
    return std::nullopt;
}

bool PresetList::canRemove() const {
    return m_selectedPresetId && m_settings.savedPresets().size() >= 2;
}

qsizetype PresetList::room() const {
    // Clamped at zero: if the stored list holds two more presets than kMaxPresets, the raw
    // difference of -2 becomes 0, so add and append refuse.
    return std::max<qsizetype>(0, kMaxPresets - m_settings.savedPresets().size());
}

bool PresetList::add() {
    if (room() == 0) {
        return false;
    }
    // The new preset takes only the default template; the name is fixed, and show, idt, odt and
    // note start empty, so its preview uses the samples.
    const NamingPreset preset{QUuid::createUuid(),
                              QStringLiteral("New Preset"),
                              NamingPreset::defaultPreset().templateText,
                              {},
                              {},
                              {},
                              {}};
    QList<NamingPreset> presets = m_settings.savedPresets();
    presets.append(preset);
    m_settings.setSavedPresets(presets);
    // Selected after the store, so the next refresh shows the new preset in the editor.
    m_selectedPresetId = preset.id;
    return true;
}

void PresetList::removeSelected() {
    if (!m_selectedPresetId) {
        return;
    }
    QList<NamingPreset> presets = m_settings.savedPresets();
    // removeIf takes every preset with the id, not just the first.
    presets.removeIf([this](const NamingPreset& p) { return p.id == *m_selectedPresetId; });
    m_settings.setSavedPresets(presets);
    // The first remaining preset becomes the selection, or none when the list is now empty. The
    // active preset id in the settings is left as it was, even when it named the removed preset.
    m_selectedPresetId =
        presets.isEmpty() ? std::nullopt : std::optional<QUuid>(presets.constFirst().id);
}

void PresetList::edit(PresetField field, const QString& value) {
    if (!m_selectedPresetId) {
        return;
    }
    QList<NamingPreset> presets = m_settings.savedPresets();
    for (NamingPreset& preset : presets) {
        if (preset.id == *m_selectedPresetId) {
            // Only the first preset with the id is changed, and a longer value is cut to the
            // limit. Nothing is stored when the selected id is no longer in the list.
            fieldOf(preset, field) = value.left(kPresetMemberMaxLength);
            m_settings.setSavedPresets(presets);
            return;
        }
    }
}

bool PresetList::append(const QList<NamingPreset>& imported) {
    // The size check comes first; an empty import then succeeds without storing anything or moving
    // the selection.
    if (imported.size() > room()) {
        return false;
    }
    if (imported.isEmpty()) {
        return true;
    }
    QList<NamingPreset> presets = m_settings.savedPresets();
    for (NamingPreset preset : imported) {
        // Each imported preset gets a new id, so importing a file exported from this list adds
        // copies beside the stored presets instead of entries sharing their ids.
        preset.id = QUuid::createUuid();
        presets.append(preset);
    }
    m_settings.setSavedPresets(presets);
    m_selectedPresetId = presets.constLast().id;
    return true;
}

const QString& presetField(const NamingPreset& preset, PresetField field) {
    return fieldOf(preset, field);
}

QString previewFilename(const NamingPreset& preset) {
    // In this order, each on the text the one before left; so a default value that holds a
    // later placeholder is filled too.
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral("{show}"), orSample(preset.show, QStringLiteral("SHOW"))},
        {QStringLiteral("{idt}"), orSample(preset.idt, QStringLiteral("IDT"))},
        {QStringLiteral("{odt}"), orSample(preset.odt, QStringLiteral("ODT"))},
        {QStringLiteral("{note}"), orSample(preset.note, QStringLiteral("NOTE"))},
        {QStringLiteral("{version}"), QStringLiteral("V001")},
        {QStringLiteral("{date}"), QStringLiteral("2026-02-02")},
        {QStringLiteral("{time}"), QStringLiteral("14-30-00")},
        {QStringLiteral("{index}"), QStringLiteral("V001")},
    };
    QString text = preset.templateText;
    // Example: template "{show}_{note}" with show "A{note}" and an empty note becomes
    // "A{note}_{note}" after the show step, then "ANOTE_NOTE" after the note step. A note holding
    // "{show}" stays as typed, since the show step has already run.
    for (const auto& [placeholder, value] : steps) {
        text.replace(placeholder, value, Qt::CaseSensitive);
    }
    return text + QStringLiteral(".cube");
}

} // namespace zv
