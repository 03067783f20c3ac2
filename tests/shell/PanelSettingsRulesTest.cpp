/*
 * Tests the panel's rules as free functions over CaptureSettings or plain values, with no widgets:
 * the picker entries, picking a preset, when the save button is on, saving fields into a preset,
 * the file-name preview and its problem, the destination text and the picker labels. The fixture's
 * settings start with one built-in preset labelled "Default". Each test sets up its presets and
 * fields and then calls the rule under test.
 */
#include "app/shell/PanelSettingsRules.h"

#include "ShellFixture.h"
#include "app/capture/CaptureError.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Builds a preset with a fresh random id and the template "{show}_{version}", taking the fields in
// NamingPreset's order.
NamingPreset preset(const QString& name, const QString& show, const QString& idt,
                    const QString& odt, const QString& note) {
    return NamingPreset{
        QUuid::createUuid(), name, QStringLiteral("{show}_{version}"), show, idt, odt, note};
}

class PanelSettingsRulesTest : public ::testing::Test {
protected:
    test::ShellFixture f;
    CaptureSettings& settings = *f.settings;
};

TEST_F(PanelSettingsRulesTest, PickerListsCustomThenStoredPresets) {
    // Nothing stored: the built-in default preset.
    QList<PresetPickerEntry> entries = presetPickerEntries(settings.savedPresets());
    // Fresh settings give two entries: "Custom", which carries no id, and the built-in "Default".
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], (PresetPickerEntry{QStringLiteral("Custom"), std::nullopt}));
    EXPECT_EQ(entries[1].label, QStringLiteral("Default"));

    // An empty stored list leaves only "Custom". Stored presets follow it in their stored order,
    // each with its id.
    settings.setSavedPresets({});
    EXPECT_EQ(presetPickerEntries(settings.savedPresets()),
              (QList<PresetPickerEntry>{{QStringLiteral("Custom"), std::nullopt}}));

    const NamingPreset a = preset(QStringLiteral("A"), {}, {}, {}, {});
    const NamingPreset b = preset(QStringLiteral("B"), {}, {}, {}, {});
    settings.setSavedPresets({a, b});
    EXPECT_EQ(presetPickerEntries(settings.savedPresets()),
              (QList<PresetPickerEntry>{{QStringLiteral("Custom"), std::nullopt},
                                        {QStringLiteral("A"), a.id},
                                        {QStringLiteral("B"), b.id}}));
}

TEST_F(PanelSettingsRulesTest, PickingAppliesAPresetAndCustomKeepsTheFields) {
    const NamingPreset stored =
        preset(QStringLiteral("Show A"), QStringLiteral("ShowA"), {}, QStringLiteral("Rec709"), {});
    settings.setSavedPresets({stored});
    settings.setIdtName(QStringLiteral("LogC"));

    // Picking copies the preset's non-empty values: show becomes "ShowA" and ODT becomes "Rec709".
    // Its empty IDT leaves "LogC" in place.
    pickPreset(settings, stored.id);
    EXPECT_EQ(settings.selectedPresetId(), stored.id);
    EXPECT_EQ(settings.showName(), QStringLiteral("ShowA"));
    EXPECT_EQ(settings.idtName(), QStringLiteral("LogC")); // empty preset values are skipped
    EXPECT_EQ(settings.odtName(), QStringLiteral("Rec709"));

    // Picking "Custom" clears the selection and keeps every field.
    pickPreset(settings, std::nullopt);
    EXPECT_EQ(settings.selectedPresetIdString(), QString());
    EXPECT_EQ(settings.showName(), QStringLiteral("ShowA"));

    // An id no longer stored clears the selection as "Custom" does.
    pickPreset(settings, stored.id);
    pickPreset(settings, QUuid::createUuid());
    EXPECT_EQ(settings.selectedPresetIdString(), QString());
}

TEST_F(PanelSettingsRulesTest, SaveButtonRules) {
    const NamingPreset stored = preset(QStringLiteral("P"), QStringLiteral("Show"), QString(),
                                       QStringLiteral("Rec709"), QStringLiteral("Note"));
    settings.setSavedPresets({stored});
    settings.setShowName(QStringLiteral("Show"));
    settings.setIdtName(QStringLiteral("LogC"));
    settings.setOdtName(QStringLiteral("Rec709"));
    settings.setNoteName(QStringLiteral("Note"));

    // No selection: disabled whatever the fields hold.
    EXPECT_FALSE(canUpdatePreset(settings));

    // Selected, and the preset's empty IDT differs from the field.
    settings.setSelectedPresetId(stored.id);
    // Show, ODT and note match the preset. Its empty IDT against "LogC" is the one difference, so
    // saving is allowed; after the save everything matches and it is not.
    EXPECT_TRUE(canUpdatePreset(settings));
    updatePresetFromFields(settings);
    EXPECT_EQ(settings.savedPresets().at(0).idt, QStringLiteral("LogC"));
    EXPECT_FALSE(canUpdatePreset(settings));

    // Saving an empty field writes the empty text; id, name and template stay.
    settings.setNoteName(QString());
    // Saving writes an empty field into the preset, unlike picking, which skips empty values.
    EXPECT_TRUE(canUpdatePreset(settings));
    updatePresetFromFields(settings);
    const NamingPreset saved = settings.savedPresets().at(0);
    EXPECT_EQ(saved.note, QString());
    EXPECT_EQ(saved.id, stored.id);
    EXPECT_EQ(saved.name, stored.name);
    EXPECT_EQ(saved.templateText, stored.templateText);

    // A selected id that is no longer stored: disabled, and saving writes nothing.
    settings.setSelectedPresetId(QUuid::createUuid());
    settings.setShowName(QStringLiteral("Other"));
    EXPECT_FALSE(canUpdatePreset(settings));
    // The stored bytes are compared before and after, which shows that saving under an unknown id
    // writes nothing.
    const QByteArray before = settings.savedPresetsData();
    updatePresetFromFields(settings);
    EXPECT_EQ(settings.savedPresetsData(), before);
}

TEST_F(PanelSettingsRulesTest, DefaultPresetPickedWithNothingStoredCanBeSaved) {
    // The built-in preset exists before anything is stored, and it can be picked and then saved
    // once a field differs from it.
    const NamingPreset builtIn = settings.savedPresets().at(0);
    pickPreset(settings, builtIn.id);
    EXPECT_EQ(settings.selectedPresetId(), builtIn.id);
    settings.setShowName(builtIn.show + QStringLiteral("X"));
    EXPECT_TRUE(canUpdatePreset(settings));
}

TEST_F(PanelSettingsRulesTest, PreviewIsTheNextFileName) {
    settings.setShowName(QStringLiteral("Show"));
    // The preview is the next generated name plus ".cube".
    EXPECT_EQ(outputFilenamePreview(settings), settings.generateFilename() + ".cube");
    EXPECT_TRUE(outputFilenamePreview(settings).contains(QStringLiteral("Show")));
}

// The preview names the template or field that would take the LUT out of its folder, in the
// capture's own words; an empty name is left to the capture.
TEST_F(PanelSettingsRulesTest, PreviewProblemNamesWhatLeavesTheFolder) {
    // Each case stores and selects a preset holding its template, sets IDT and ODT, and gives the
    // error expected from outputFilenameProblem. An empty IDT name yields no problem. A backslash
    // path yields none, while "../", an absolute path, a NUL or a bare ".." each report the
    // template, IDT or ODT error they come from.
    const struct {
        QString templateText;
        QString idt;
        QString odt;
        std::optional<CaptureError> problem;
    } cases[] = {
        {"{idt}_{odt}", "LogC", "709", std::nullopt},
        {"{idt}", "", "", std::nullopt},
        {"../OtherShow/Final", "", "", CaptureError::unsafeFilenameFromTemplate},
        {"/elsewhere/absdrx", "", "", CaptureError::unsafeFilenameFromTemplate},
        {"{idt}_{odt}", "../up", "709", CaptureError::unsafeFilenameFromIdt},
        {"{idt}_{odt}", "..\\up", "709", std::nullopt},
        {"{idt}_{odt}", "LogC", QStringLiteral("a") + QChar(0) + "b",
         CaptureError::unsafeFilenameFromOdt},
        {"{odt}", "", "..", CaptureError::unsafeFilenameFromOdt},
    };
    for (const auto& c : cases) {
        NamingPreset shared{QUuid::createUuid(), "Shared", c.templateText, {}, {}, {}, {}};
        settings.setSavedPresets({shared});
        settings.setSelectedPresetId(shared.id);
        settings.setIdtName(c.idt);
        settings.setOdtName(c.odt);
        const std::optional<QString> expected =
            c.problem ? std::optional(errorDescription(*c.problem)) : std::nullopt;
        EXPECT_EQ(outputFilenameProblem(settings), expected) << c.templateText.toStdString();
        // The preview stays the generated name even when a problem is reported.
        EXPECT_EQ(outputFilenamePreview(settings), settings.generateFilename() + ".cube");
    }
}

TEST(LutDestinationDisplayTest, EmptyHomeAndOtherFolders) {
    const QString home = QStringLiteral("/home/ana");
    struct Case {
        QString folder;
        QString shown;
    };
    // "/home/anabel" starts with the home folder's text but is not inside it, so it is shown
    // whole. Only the home folder itself or a path below it becomes "~" or "~/…".
    const Case cases[] = {
        {QString(), QStringLiteral("No LUT folder selected")},
        {QStringLiteral("/home/ana"), QStringLiteral("~")},
        {QStringLiteral("/home/ana/LUTs/Show A"), QStringLiteral("~/LUTs/Show A")},
        {QStringLiteral("/home/anabel/LUTs"), QStringLiteral("/home/anabel/LUTs")},
        {QStringLiteral("/mnt/luts"), QStringLiteral("/mnt/luts")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lutDestinationDisplay(c.folder, home), c.shown) << c.folder.toStdString();
    // A home folder given with a trailing slash still gives "~/x".
    EXPECT_EQ(lutDestinationDisplay(QStringLiteral("/home/ana/x"), QStringLiteral("/home/ana/")),
              QStringLiteral("~/x"));
}

TEST(PickerLabelsTest, EveryCaseInDeclaredOrder) {
    QStringList sizes;
    // The labels are read in the declared order of kAllLutQualityOptions and kAllNodeGraphTypes,
    // which is the index order the pickers use.
    for (LutQualityOption option : kAllLutQualityOptions)
        sizes << lutQualityLabel(option);
    EXPECT_EQ(sizes, (QStringList{"Use Resolve Setting", "17x17x17 (Fast)", "33x33x33", "64x64x64",
                                  "65x65x65", "100x100x100"}));
    QStringList graphs;
    for (NodeGraphType type : kAllNodeGraphTypes)
        graphs << nodeGraphTypeLabel(type);
    EXPECT_EQ(graphs, (QStringList{"Clip", "Timeline", "Group Pre-Clip", "Group Post-Clip"}));
}

} // namespace
} // namespace zv
