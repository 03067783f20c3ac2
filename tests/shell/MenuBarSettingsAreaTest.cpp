/*
 * Tests that the settings area is bound both ways to CaptureSettings. Typing, stepping, clicking
 * or picking in a control writes its setting at once, and a setter called elsewhere shows in the
 * control at once. The fixture builds the area over the shared settings, the fixture's panels
 * (which answer folder requests and record each one) and the home folder "/home/ana". Controls are
 * driven with QTest key clicks, stepBy, clicks or an emitted activated signal, and then the
 * settings or the widgets are read back. Other tests cover the steppers' ranges, the preset picker
 * and its save button, the folder chooser and the two problem labels.
 */
#include "app/shell/MenuBarSettingsArea.h"

#include "ShellFixture.h"
#include "app/capture/CaptureError.h"
#include "app/shell/BoundedStepper.h"
#include "app/shell/PanelSettingsRules.h"
#include "app/windows/widgets/ElidingComboBox.h"
#include "tests/capture/CaptureFolderCases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zv {
namespace {

class MenuBarSettingsAreaTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the fixture exists before the settings reference
    // and the area that both read from it.
    test::ShellFixture f;
    CaptureSettings& settings = *f.settings;
    // The home folder given here is what turns "/home/ana/LUTs" into "~/LUTs" in the destination
    // label.
    MenuBarSettingsArea area{settings, f.panels, QStringLiteral("/home/ana")};
};

TEST_F(MenuBarSettingsAreaTest, EachControlStoresItsSettingAtOnce) {
    QTest::keyClicks(area.showField(), QStringLiteral("Sh"));
    EXPECT_EQ(settings.showName(), QStringLiteral("Sh")); // every keystroke
    QTest::keyClicks(area.idtField(), QStringLiteral("LogC"));
    QTest::keyClicks(area.odtField(), QStringLiteral("709"));
    QTest::keyClicks(area.noteField(), QStringLiteral("n"));
    EXPECT_EQ(settings.idtName(), QStringLiteral("LogC"));
    EXPECT_EQ(settings.odtName(), QStringLiteral("709"));
    EXPECT_EQ(settings.noteName(), QStringLiteral("n"));

    // The fixture starts the version at 1, so two steps up give 3; the reset button then puts it
    // back to 1.
    area.versionStepper()->stepBy(2);
    EXPECT_EQ(settings.versionNumber(), 3);
    area.resetButton()->click();
    EXPECT_EQ(settings.versionNumber(), 1);

    const bool autoIndex = settings.autoIncrementVersion();
    area.autoIndexToggle()->click();
    EXPECT_EQ(settings.autoIncrementVersion(), !autoIndex);

    // setCurrentIndex does not emit activated, so the test emits it itself. Index 2 is the third
    // label, "33x33x33", which is standard33.
    area.lutSizePicker()->setCurrentIndex(2);
    emit area.lutSizePicker()->activated(2);
    EXPECT_EQ(settings.lutQuality(), LutQualityOption::standard33);

    const qint64 precision = settings.decimalPrecision();
    // One step down lowers the precision by exactly one, which relies on the fixture's value being
    // above the stepper's minimum.
    area.precisionStepper()->stepBy(-1);
    EXPECT_EQ(settings.decimalPrecision(), precision - 1);

    const bool clamp = settings.clampOutput01();
    area.clampToggle()->click();
    EXPECT_EQ(settings.clampOutput01(), !clamp);
    const bool drx = settings.exportDrx();
    area.drxToggle()->click();
    EXPECT_EQ(settings.exportDrx(), !drx);

    // Only the signal is emitted here. Index 3 is the fourth label, "Group Post-Clip".
    emit area.nodeGraphPicker()->activated(3);
    EXPECT_EQ(settings.nodeGraphType(), NodeGraphType::groupPostClip);
}

// No events are processed between the setters and the reads, so each widget must update from the
// settings' own change signals.
TEST_F(MenuBarSettingsAreaTest, ChangesMadeElsewhereShowAtOnce) {
    settings.setShowName(QStringLiteral("Elsewhere"));
    settings.setVersionNumber(42);
    settings.setAutoIncrementVersion(false);
    settings.setLutQuality(LutQualityOption::high65);
    settings.setNodeGraphType(NodeGraphType::clip);
    settings.setClampOutput01(true);
    settings.setOutputDirectory(QStringLiteral("/home/ana/LUTs"));

    EXPECT_EQ(area.showField()->text(), QStringLiteral("Elsewhere"));
    // The version is zero-padded to three digits: 42 shows as "V042".
    EXPECT_EQ(area.versionStepper()->text(), QStringLiteral("V042"));
    // The hint shows only while auto-increment is off; turning it back on below hides it.
    EXPECT_FALSE(area.autoIncrementHint()->isHidden());
    EXPECT_EQ(area.lutSizePicker()->currentText(), QStringLiteral("65x65x65"));
    EXPECT_EQ(area.nodeGraphPicker()->currentText(), QStringLiteral("Clip"));
    EXPECT_TRUE(area.clampToggle()->isChecked());
    EXPECT_EQ(area.destinationLabel()->text(), QStringLiteral("~/LUTs"));
    EXPECT_EQ(area.filenamePreview()->text(), outputFilenamePreview(settings));

    settings.setAutoIncrementVersion(true);
    EXPECT_TRUE(area.autoIncrementHint()->isHidden());
}

TEST_F(MenuBarSettingsAreaTest, StoredValuesOutsideTheStepperRangeStayAsTheyAre) {
    // A capture's version bump can pass 999; showing it must not write 999 back.
    settings.setVersionNumber(1000);
    // 1000 is above the stepper's range but shows unclamped as "V1000" and stays stored unchanged.
    EXPECT_EQ(area.versionStepper()->text(), QStringLiteral("V1000"));
    EXPECT_EQ(settings.versionNumber(), 1000);
    // Stepping up from 1000 writes nothing, while stepping down gives 999. The range ends are 999
    // and 1, so steps past them leave the value as it is, and likewise 16 for precision.
    area.versionStepper()->stepBy(1);
    EXPECT_EQ(settings.versionNumber(), 1000);
    area.versionStepper()->stepBy(-1);
    EXPECT_EQ(settings.versionNumber(), 999);

    settings.setVersionNumber(999);
    area.versionStepper()->stepBy(1);
    EXPECT_EQ(settings.versionNumber(), 999);
    settings.setVersionNumber(1);
    area.versionStepper()->stepBy(-1);
    EXPECT_EQ(settings.versionNumber(), 1);

    settings.setDecimalPrecision(16);
    area.precisionStepper()->stepBy(1);
    EXPECT_EQ(settings.decimalPrecision(), 16);
}

TEST_F(MenuBarSettingsAreaTest, PresetPickerAndSaveButton) {
    // The fields are, in order, id, name, template, show, IDT, ODT and note; the last three are
    // empty.
    const NamingPreset stored{QUuid::createUuid(),
                              QStringLiteral("Show A"),
                              QStringLiteral("{show}"),
                              QStringLiteral("ShowA"),
                              {},
                              {},
                              {}};
    settings.setSavedPresets({stored});
    // The picker lists "Custom" first and then the stored preset, so two entries. With nothing
    // selected it shows "Custom" and saving is off.
    ASSERT_EQ(area.presetPicker()->count(), 2);
    EXPECT_EQ(area.presetPicker()->currentText(), QStringLiteral("Custom"));
    EXPECT_FALSE(area.saveButton()->isEnabled());

    // Picking entry 1 selects the stored preset and fills the show field from it. The fields then
    // match the preset, so saving stays off.
    emit area.presetPicker()->activated(1);
    EXPECT_EQ(settings.selectedPresetId(), stored.id);
    EXPECT_EQ(area.showField()->text(), QStringLiteral("ShowA"));
    EXPECT_FALSE(area.saveButton()->isEnabled());

    // The IDT field now differs from the preset's empty IDT, which enables saving. The click
    // writes it into the preset, turns saving off again and keeps the picker on the preset's name.
    QTest::keyClicks(area.idtField(), QStringLiteral("LogC"));
    EXPECT_TRUE(area.saveButton()->isEnabled());
    area.saveButton()->click();
    EXPECT_EQ(settings.savedPresets().at(0).idt, QStringLiteral("LogC"));
    EXPECT_FALSE(area.saveButton()->isEnabled());
    EXPECT_EQ(area.presetPicker()->currentText(), QStringLiteral("Show A"));

    // Going back to "Custom" clears the selection but leaves the fields as they are.
    emit area.presetPicker()->activated(0);
    EXPECT_EQ(settings.selectedPresetIdString(), QString());
    EXPECT_EQ(area.showField()->text(), QStringLiteral("ShowA"));

    // A vanished preset shows as nothing picked, with the save button off.
    settings.setSelectedPresetId(QUuid::createUuid());
    EXPECT_EQ(area.presetPicker()->currentIndex(), -1);
    EXPECT_FALSE(area.saveButton()->isEnabled());
}

// A name longer than the picker is shortened with "…" at its end, as the picker's list shows it,
// never cut off mid-letter.
TEST_F(MenuBarSettingsAreaTest, ThePresetPickerShortensALongNameWithAnEllipsis) {
    const QString name = QStringLiteral("Feature Film Master Grade");
    settings.setSavedPresets(
        {NamingPreset{QUuid::createUuid(), name, QStringLiteral("{show}"), {}, {}, {}, {}}});
    emit area.presetPicker()->activated(1);
    // The area is shown so that the picker has a real width to shorten the name to.
    area.show();
    // The cast fails, and the assertion stops the test, if the picker is not an ElidingComboBox.
    auto* picker = qobject_cast<ElidingComboBox*>(area.presetPicker());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->currentText(), name);
    const QString shown = picker->shownText();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GT(shown.size(), 3) << "the start of the name stays readable";
}

TEST_F(MenuBarSettingsAreaTest, DestinationRowAndFolderChooser) {
    EXPECT_EQ(area.destinationLabel()->text(), QStringLiteral("No LUT folder selected"));

    // A nullopt answer stands for a cancelled chooser, so the folder stays empty. The request is
    // still recorded, and it starts from an empty folder because none was chosen yet.
    f.panels.answer = std::nullopt;
    area.chooseFolderButton()->click();
    EXPECT_EQ(settings.outputDirectory(), QString());
    ASSERT_EQ(f.panels.requests.size(), 1);
    EXPECT_EQ(f.panels.requests[0].kind, OpenPanelRequest::Kind::folder);
    EXPECT_EQ(f.panels.requests[0].message,
              QStringLiteral("Select output directory for LUT files"));
    EXPECT_EQ(f.panels.requests[0].prompt, QStringLiteral("Select"));
    EXPECT_EQ(f.panels.requests[0].startDirectory, QString());

    // The chosen folder is outside the home folder, so the label shows its full path.
    f.panels.answer = QStringLiteral("/mnt/luts");
    area.chooseFolderButton()->click();
    EXPECT_EQ(settings.outputDirectory(), QStringLiteral("/mnt/luts"));
    EXPECT_EQ(area.destinationLabel()->text(), QStringLiteral("/mnt/luts"));

    // Once a folder is chosen, the next request starts in it.
    area.chooseFolderButton()->click();
    EXPECT_EQ(f.panels.requests.last().startDirectory, QStringLiteral("/mnt/luts"));
}

// A chosen folder is kept whatever it holds; one the capture would refuse is marked as a missing
// one is, with the capture's words under it, until another is chosen.
TEST_F(MenuBarSettingsAreaTest, AFolderTheCaptureWouldRefuseIsShownUnderTheDestination) {
    const QString refused =
        QStringLiteral("The LUT folder's path holds a line break or a NUL character, which a "
                       "capture request cannot carry - choose another folder");
    // Each pair holds a folder name and the problem text expected under it. Names carried whole
    // expect none, names with a line break or a NUL expect the refusal, and the closing plain
    // "luts" checks that the text goes away again.
    QList<std::pair<QString, QString>> folders;
    for (const QString& name : folderCases::carriedWhole())
        folders.append({name, QString()});
    for (const QString& name : folderCases::lineBreaks() + QStringList{folderCases::withNul()})
        folders.append({name, refused});
    folders.append({QStringLiteral("luts"), QString()});

    EXPECT_TRUE(area.destinationProblem()->isHidden());
    for (const auto& [name, problem] : folders) {
        const QString folder = QStringLiteral("/mnt/") + name;
        SCOPED_TRACE(folder.toStdString());
        f.panels.answer = folder;
        area.chooseFolderButton()->click();
        EXPECT_EQ(settings.outputDirectory(), folder);
        // The problem label is hidden exactly when no text is expected.
        EXPECT_EQ(area.destinationProblem()->isHidden(), problem.isEmpty());
        EXPECT_EQ(area.destinationProblem()->text(), problem);
    }
    // Plain text makes the label show any markup characters in a folder name as they stand.
    EXPECT_EQ(area.destinationProblem()->textFormat(), Qt::PlainText);
}

TEST_F(MenuBarSettingsAreaTest, PreviewFollowsEveryNamingChange) {
    QTest::keyClicks(area.showField(), QStringLiteral("Alpha"));
    // The preview holds the typed show name and the ".cube" extension, and it follows a version
    // change made directly in the settings.
    EXPECT_TRUE(area.filenamePreview()->text().contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(area.filenamePreview()->text().endsWith(QStringLiteral(".cube")));
    settings.setVersionNumber(7);
    EXPECT_EQ(area.filenamePreview()->text(), outputFilenamePreview(settings));
}

// A name the capture would refuse for leaving the LUT folder is shown as it comes, with the
// capture's own message under it; the message goes once the name is plain again.
TEST_F(MenuBarSettingsAreaTest, APreviewThatLeavesTheFolderSaysWhatTheCaptureWouldSay) {
    EXPECT_TRUE(area.filenameProblem()->isHidden());
    // A show name that climbs out of the folder appears unchanged at the start of the preview, and
    // the problem label shows the capture's own description of that error.
    QTest::keyClicks(area.showField(), QStringLiteral("../../a/b/x"));
    EXPECT_TRUE(area.filenamePreview()->text().startsWith(QStringLiteral("../../a/b/x")));
    EXPECT_FALSE(area.filenameProblem()->isHidden());
    EXPECT_EQ(area.filenameProblem()->text(),
              errorDescription(CaptureError::unsafeFilenameFromShow));
    EXPECT_EQ(area.filenameProblem()->textFormat(), Qt::PlainText);

    // Clearing the field and typing a plain name hides the problem again.
    area.showField()->clear();
    QTest::keyClicks(area.showField(), QStringLiteral("Alpha"));
    EXPECT_TRUE(area.filenameProblem()->isHidden());
}

} // namespace
} // namespace zv
