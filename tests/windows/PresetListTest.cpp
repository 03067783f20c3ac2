/*
 * Exercises PresetList, the model behind the naming-preset list, over the settings fixture. It
 * checks which rows it shows, how select, add, removeSelected and edit change the stored presets
 * and the selection, and how the limits from PresetLimits are kept. When nothing is stored, the
 * list shows an implicit Default that is written out only once something changes, while a stored
 * empty list stays empty. The selection is held by the list apart from the stored active preset,
 * and edits and removals leave the active id and other settings alone. A last test checks
 * previewFilename, which fills a template from one preset's fields.
 */
#include "app/windows/settings/PresetList.h"

#include "SettingsWindowFixture.h"
#include "app/capture/PresetLimits.h"

namespace zv {
namespace {

// A preset with a fresh id, the given name and a fixed template; the remaining four text fields
// are empty.
NamingPreset preset(const char* name) {
    return {QUuid::createUuid(),
            QString::fromUtf8(name),
            QStringLiteral("{show}_{version}"),
            {},
            {},
            {},
            {}};
}

// Collects the names in order, so one comparison checks both order and content.
QStringList names(const QList<NamingPreset>& presets) {
    QStringList out;
    for (const NamingPreset& p : presets)
        out << p.name;
    return out;
}

class PresetListTest : public SettingsWindowTest {
protected:
    // Stores A, B and C and returns them.
    QList<NamingPreset> storeAbc() {
        const QList<NamingPreset> abc{preset("A"), preset("B"), preset("C")};
        settings->setSavedPresets(abc);
        return abc;
    }
};

TEST_F(PresetListTest, NothingStoredShowsTheDefaultPresetAloneThatCannotBeRemoved) {
    PresetList list(*settings);
    const QList<PresetListRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("Default"));
    EXPECT_FALSE(rows[0].active);
    EXPECT_FALSE(rows[0].selected);
    // No row is selected at the start, so selectedPreset is empty.
    EXPECT_FALSE(list.selectedPreset());

    list.select(rows[0].id);
    EXPECT_TRUE(list.rows()[0].selected);
    EXPECT_EQ(list.selectedPreset()->name, QStringLiteral("Default"));
    EXPECT_FALSE(list.canRemove());
    EXPECT_FALSE(stored(QStringLiteral("savedPresets")).isValid()) << "selecting stores nothing";
}

TEST_F(PresetListTest, AddAppendsNewPresetAfterTheDefaultAndSelectsIt) {
    PresetList list(*settings);
    // Adding to the implicit list stores the Default first, so the stored list then holds two
    // presets.
    list.add();
    const QList<NamingPreset> presets = settings->savedPresets();
    ASSERT_EQ(names(presets), (QStringList{"Default", "New Preset"}));
    EXPECT_EQ(presets[0].id, NamingPreset::defaultPreset().id);
    EXPECT_EQ(presets[1].templateText, QStringLiteral("{show}_{idt}-{odt}_{note}_{version}"));
    EXPECT_TRUE(presets[1].show.isEmpty() && presets[1].note.isEmpty());
    // The new preset becomes the selection, and with two presets it can be removed.
    EXPECT_EQ(list.selectedPresetId(), presets[1].id);
    EXPECT_TRUE(list.canRemove());
    EXPECT_FALSE(settings->selectedPresetId()) << "the active preset is not touched";
}

TEST_F(PresetListTest, AddToAStoredEmptyListStoresTheNewPresetAlone) {
    // An explicitly stored empty array stays empty, unlike nothing stored, so no Default appears
    // and the new preset is stored alone.
    settings->setSavedPresetsData("[]");
    PresetList list(*settings);
    EXPECT_TRUE(list.rows().isEmpty());
    list.add();
    EXPECT_EQ(names(settings->savedPresets()), (QStringList{"New Preset"}));
}

// Removing B from A, B, C leaves A, C and selects A, the top row. Removing A then leaves C alone,
// and the last preset cannot be removed.
TEST_F(PresetListTest, RemoveKeepsTheOrderAndSelectsTheTopRow) {
    const QList<NamingPreset> abc = storeAbc();
    PresetList list(*settings);
    list.select(abc[1].id);
    list.removeSelected();
    EXPECT_EQ(names(settings->savedPresets()), (QStringList{"A", "C"}));
    EXPECT_EQ(list.selectedPresetId(), abc[0].id);

    list.removeSelected();
    EXPECT_EQ(names(settings->savedPresets()), (QStringList{"C"}));
    EXPECT_EQ(list.selectedPresetId(), abc[2].id);
    EXPECT_FALSE(list.canRemove()) << "the last preset stays";
}

TEST_F(PresetListTest, ActiveBadgeFollowsTheStoredActivePresetOnly) {
    const QList<NamingPreset> abc = storeAbc();
    // The active id is stored in lower case, yet its row is still badged, so the match is by UUID
    // value rather than by text.
    settings->setSelectedPresetIdString(canonicalUuidText(abc[1].id).toLower());
    PresetList list(*settings);
    list.select(abc[2].id);
    QList<PresetListRow> rows = list.rows();
    EXPECT_EQ(rows[1].active, true);
    EXPECT_EQ(rows[2].active, false);
    EXPECT_EQ(rows[2].selected, true);

    // Removing the active preset leaves no badge and the active id as it was.
    const QString activeText = settings->selectedPresetIdString();
    list.select(abc[1].id);
    list.removeSelected();
    for (const PresetListRow& row : list.rows())
        EXPECT_FALSE(row.active);
    // The raw active id text stays exactly as it was, though it now names no preset.
    EXPECT_EQ(settings->selectedPresetIdString(), activeText);

    // An active id that does not parse as a UUID badges no row.
    settings->setSelectedPresetIdString(QStringLiteral("not-a-uuid"));
    for (const PresetListRow& row : list.rows())
        EXPECT_FALSE(row.active);
}

// A selected id absent from the list still allows remove; that removes nothing and moves the
// selection to the top row.
TEST_F(PresetListTest, SelectionOfAVanishedPresetShowsNothingAndRemoveSelectsTheTop) {
    const QList<NamingPreset> abc = storeAbc();
    PresetList list(*settings);
    list.select(QUuid::createUuid());
    EXPECT_FALSE(list.selectedPreset());
    EXPECT_TRUE(list.canRemove());
    list.removeSelected();
    EXPECT_EQ(settings->savedPresets(), abc);
    EXPECT_EQ(list.selectedPresetId(), abc[0].id);
}

TEST_F(PresetListTest, EditStoresExactlyAsTypedAndTouchesNothingElse) {
    const QList<NamingPreset> abc = storeAbc();
    settings->setSelectedPresetId(abc[0].id);
    settings->setShowName(QStringLiteral("Current"));
    PresetList list(*settings);
    list.edit(PresetField::name, QStringLiteral("ignored")); // no selection: dropped
    EXPECT_EQ(settings->savedPresets(), abc);

    list.select(abc[1].id);
    // Sets every field once, including an empty template and a name with spaces and markup
    // characters, which are all stored exactly as typed.
    const std::pair<PresetField, QString> edits[] = {
        {PresetField::name, QStringLiteral(" **Bold_Name** ")},
        {PresetField::templateText, QString()},
        {PresetField::show, QStringLiteral("Show")},
        {PresetField::idt, QStringLiteral("I")},
        {PresetField::odt, QStringLiteral("O")},
        {PresetField::note, QStringLiteral("N")}};
    for (const auto& [field, value] : edits)
        list.edit(field, value);
    const QList<NamingPreset> after = settings->savedPresets();
    const NamingPreset expected{abc[1].id,           QStringLiteral(" **Bold_Name** "),
                                QString(),           QStringLiteral("Show"),
                                QStringLiteral("I"), QStringLiteral("O"),
                                QStringLiteral("N")};
    EXPECT_EQ(after, (QList<NamingPreset>{abc[0], expected, abc[2]}));
    // Edits change only the selected stored preset, never the active preset or the current show
    // name.
    EXPECT_EQ(settings->selectedPresetId(), abc[0].id);
    EXPECT_EQ(settings->showName(), QStringLiteral("Current"));
}

TEST_F(PresetListTest, AFullListTakesNoMorePresetsAndNoFieldGrowsPastTheLimit) {
    QList<NamingPreset> full;
    // kMaxPresets presets fill the list, so room is 0 and nothing more is taken.
    for (qsizetype i = 0; i < kMaxPresets; ++i)
        full << preset("P");
    settings->setSavedPresets(full);
    PresetList list(*settings);
    EXPECT_EQ(list.room(), 0);
    EXPECT_FALSE(list.add());
    // append refuses a batch that does not fit and stores nothing from it.
    EXPECT_FALSE(list.append({preset("X")}));
    EXPECT_EQ(settings->savedPresets(), full);
    EXPECT_FALSE(list.selectedPresetId());

    list.select(full[0].id);
    // A name 5 characters over kPresetMemberMaxLength is stored cut to exactly the limit.
    list.edit(PresetField::name, QString(kPresetMemberMaxLength + 5, QChar(u'n')));
    EXPECT_EQ(settings->savedPresets()[0].name, QString(kPresetMemberMaxLength, QChar(u'n')));
}

TEST_F(PresetListTest, EditingTheUnstoredDefaultStoresItAlone) {
    PresetList list(*settings);
    // Editing the implicit Default stores it, with its fixed id, as the only preset.
    list.select(NamingPreset::defaultPreset().id);
    list.edit(PresetField::name, QStringLiteral("Mine"));
    const QList<NamingPreset> presets = settings->savedPresets();
    ASSERT_EQ(presets.size(), 1);
    EXPECT_EQ(presets[0].id, NamingPreset::defaultPreset().id);
    EXPECT_EQ(presets[0].name, QStringLiteral("Mine"));
}

// previewFilename replaces each lower-case placeholder with the preset's field, or with the
// placeholder's upper-case name when the field is empty. Placeholders in another case are kept as
// typed, and .cube is appended.
TEST(PreviewFilenameTest, SampleNameFromThePresetAlone) {
    struct Case {
        const char* templateText;
        const char* show;
        const char* idt;
        const char* note;
        const char* expected;
    };
    // Case fields in order are template, show, idt, note and expected. A field holding a
    // placeholder is expanded too, so a show of {date} gives the same sample date as {date}. A
    // single blank show counts as filled and is kept. {index} gives V001 like {version}, and an
    // empty template gives only the extension.
    const Case cases[] = {
        {"{show}_{idt}-{odt}_{note}_{version}", "", "", "", "SHOW_IDT-ODT_NOTE_V001.cube"},
        {"{show}_{idt}-{odt}_{note}_{version}", "Film", "", "Day", "Film_IDT-ODT_Day_V001.cube"},
        {"{SHOW}_{Version}", "Film", "", "", "{SHOW}_{Version}.cube"},
        {"{show}__{idt}", "", "", "", "SHOW__IDT.cube"},
        {"", "", "", "", ".cube"},
        {"{date}_{time}_{index}", "", "", "", "2026-02-02_14-30-00_V001.cube"},
        {"{show}", "{date}", "", "", "2026-02-02.cube"},
        {"_{show}-", " ", "", "", "_ -.cube"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        // odt is empty in every case, so it always shows as ODT.
        const NamingPreset p{
            QUuid::createUuid(),       QStringLiteral("P"),      QString::fromUtf8(c.templateText),
            QString::fromUtf8(c.show), QString::fromUtf8(c.idt), QString(),
            QString::fromUtf8(c.note)};
        EXPECT_EQ(previewFilename(p), QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace zv
