/*
 * Drives the settings window and its tabs through the SettingsWindowTest fixture, which supplies
 * the services, the settings store, recording panels and dialogs, and an update service. Tests
 * find controls by object name and act on them as a user would, by clicking, typing or choosing.
 * They then read the result back through stored() or the settings object. Other tests change the
 * settings directly and check that the controls follow. Cases run in sequence on one view, so each
 * step starts from the state the step before it left.
 */
#include "app/windows/settings/SettingsView.h"

#include "SettingsWindowFixture.h"
#include "app/capture/PresetLimits.h"
#include "app/windows/settings/AboutTab.h"
#include "app/windows/settings/GeneralTab.h"
#include "app/windows/settings/LutTab.h"
#include "app/windows/settings/PresetListBox.h"
#include "app/windows/settings/PresetRowWidget.h"
#include "app/windows/settings/PresetsTab.h"
#include "app/windows/settings/SettingsChoices.h"
#include "app/windows/settings/SettingsForm.h"
#include "app/windows/settings/ShortcutsTab.h"
#include "app/windows/widgets/ReadOnlyPathField.h"
#include "app/windows/widgets/ShortcutRecorder.h"
#include "tests/capture/CaptureFolderCases.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace zv {
namespace {

// Looks the widget up by object name and records a failure that names it when it is absent, but
// still returns null, so a caller that dereferences it should assert first, as the writing test
// does.
template <typename W> W* child(QWidget& parent, const char* name) {
    W* widget = parent.findChild<W*>(QLatin1StringView(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Ctrl+A selects the whole text and Backspace removes it, so the new text replaces the old rather
// than being appended; with empty text the field ends up empty.
void clearAndType(QLineEdit* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so it is
// emitted by hand to reach whatever listens for a user's choice.
void choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

using SettingsViewTest = SettingsWindowTest;

TEST_F(SettingsViewTest, FrameShowsFiveTabsInOrderAtFixedSize) {
    SettingsView view(services());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Zelo Vantis Settings"));
    EXPECT_EQ(view.minimumSize(), QSize(700, 470));
    EXPECT_EQ(view.maximumSize(), QSize(700, 470));
    QStringList labels;
    for (int i = 0; i < view.tabs()->count(); ++i) {
        labels << view.tabs()->tabText(i);
        EXPECT_FALSE(view.tabs()->tabIcon(i).isNull());
    }
    EXPECT_EQ(labels, (QStringList{"General", "LUT", "Presets", "Shortcuts", "About"}));
    EXPECT_EQ(view.tabs()->currentIndex(), 0);
    EXPECT_FALSE(view.presetsTab()->selectedPresetId());
    EXPECT_TRUE(view.presetsTab()->importErrorMessage().isEmpty());
}

// Each user action stores its setting at once, under its key.
TEST_F(SettingsViewTest, EveryControlWritesItsSettingAtOnce) {
    // A label is stored before the view opens, so the first typed case replaces an existing value
    // instead of filling an empty one.
    settings->setHaldNodeLabel(QStringLiteral("HALD"));
    SettingsView view(services());
    struct Case {
        const char* control;
        std::function<void(QWidget*)> act;
        const char* key;
        const char* value;
    };
    auto click = [](QWidget* w) {
        qobject_cast<QAbstractButton*>(w)->click();
    };
    auto type = [](const char* text) {
        return [text](QWidget* w) {
            clearAndType(qobject_cast<QLineEdit*>(w), text);
        };
    };
    auto pick = [](int index) {
        return [index](QWidget* w) {
            choose(qobject_cast<QComboBox*>(w), index);
        };
    };
    // The stored value is not always the combo index: nodeGraphType index 3 stores 3 but index 0
    // stores 1, and lutQuality index 2 stores 33 while index 5 stores 100. The order matters too.
    // The precision stepper goes from 10 to 11 only because the override was switched on just
    // before. showSetupWizard is the inverse of hasCompletedSetup: the first click unchecks the
    // box and stores true, and the second stores false. autoIncrementVersion writes the key
    // autoIncrementIndex.
    const Case cases[] = {
        {"haldNodeLabel", type("Grade HALD"), "haldNodeLabel", "Grade HALD"},
        {"haldNodeLabel", type(""), "haldNodeLabel", ""},
        {"nodeGraphType", pick(3), "nodeGraphType", "3"},
        {"nodeGraphType", pick(0), "nodeGraphType", "1"},
        {"refreshLutListAfterCapture", click, "refreshLutListAfterCapture", "true"},
        {"autoIncrementVersion", click, "autoIncrementIndex", "false"},
        {"warnBeforeOverwrite", click, "warnBeforeOverwrite", "false"},
        {"preflightScanEnabled", click, "preflightScanEnabled", "false"},
        {"warnOnSpatialCorruption", click, "warnOnSpatialCorruption", "false"},
        {"lutQuality", pick(2), "lutQuality", "33"},
        {"lutQuality", pick(5), "lutQuality", "100"},
        {"useCustomPrecision", click, "useCustomPrecision", "true"},
        {"decimalPrecision", [](QWidget* w) { qobject_cast<QSpinBox*>(w)->stepUp(); },
         "decimalPrecision", "11"},
        {"clampOutput01", click, "clampOutput01", "false"},
        {"lutTitle", type("Show LUT"), "lutTitle", "Show LUT"},
        {"lutDescription", type("{show} {version}"), "lutDescription", "{show} {version}"},
        {"exportDrx", click, "exportDrx", "true"},
        {"showSetupWizard", click, "hasCompletedSetup", "true"},
        {"showSetupWizard", click, "hasCompletedSetup", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* control = child<QWidget>(view, c.control);
        ASSERT_NE(control, nullptr);
        c.act(control);
        // Values are compared as strings, so booleans read as "true" or "false" and numbers as
        // decimal text.
        EXPECT_EQ(stored(QString::fromLatin1(c.key)).toString(), QString::fromUtf8(c.value));
    }
}

// A change made anywhere else shows in the control at once.
TEST_F(SettingsViewTest, StoredChangesShowInTheControls) {
    SettingsView view(services());
    auto text = [&](const char* name) {
        return child<QLineEdit>(view, name)->text();
    };
    auto combo = [&](const char* name) {
        return child<QComboBox>(view, name)->currentText();
    };
    auto checked = [&](const char* name) {
        return child<QAbstractButton>(view, name)->isChecked();
    };

    // A fresh store shows Timeline, Use Resolve Setting and a checked wizard box before anything
    // is set.
    EXPECT_EQ(combo("nodeGraphType"), QStringLiteral("Timeline"));
    EXPECT_EQ(combo("lutQuality"), QStringLiteral("Use Resolve Setting"));
    EXPECT_TRUE(checked("showSetupWizard")) << "a fresh installation shows the wizard again";

    settings->setHaldNodeLabel(QStringLiteral("Node 7"));
    settings->setResolveAppPath(QStringLiteral("/opt/resolve-19"));
    settings->setOutputDirectory(QStringLiteral("/luts"));
    settings->setDrxOutputDirectory(QStringLiteral("/drx"));
    settings->setLutTitle(QStringLiteral("T"));
    settings->setLutDescription(QStringLiteral("D"));
    settings->setNodeGraphTypeRaw(2);
    settings->setLutQualityRaw(65);
    settings->setWarnBeforeOverwrite(false);
    settings->setClampOutput01(false);
    settings->setHasCompletedSetup(true);
    EXPECT_EQ(text("haldNodeLabel"), QStringLiteral("Node 7"));
    EXPECT_EQ(text("resolveAppPath"), QStringLiteral("/opt/resolve-19"));
    EXPECT_EQ(text("outputDirectory"), QStringLiteral("/luts"));
    EXPECT_EQ(text("drxOutputDirectory"), QStringLiteral("/drx"));
    EXPECT_EQ(text("lutTitle"), QStringLiteral("T"));
    EXPECT_EQ(text("lutDescription"), QStringLiteral("D"));
    // Raw 2 shows as Group Pre-Clip and raw 65 as 65x65x65, while 7 and 48 below match no entry.
    EXPECT_EQ(combo("nodeGraphType"), QStringLiteral("Group Pre-Clip"));
    EXPECT_EQ(combo("lutQuality"), QStringLiteral("65x65x65"));
    EXPECT_FALSE(checked("warnBeforeOverwrite"));
    EXPECT_FALSE(checked("clampOutput01"));
    EXPECT_FALSE(checked("showSetupWizard"));

    // Numbers that name no case read as the fallback, and showing them rewrites nothing.
    settings->setNodeGraphTypeRaw(7);
    settings->setLutQualityRaw(48);
    EXPECT_EQ(combo("nodeGraphType"), QStringLiteral("Timeline"));
    EXPECT_EQ(combo("lutQuality"), QStringLiteral("Use Resolve Setting"));
    // Showing the fallback entry must not write it back, so the unknown raw numbers stay in the
    // store.
    EXPECT_EQ(stored("nodeGraphType").toString(), QStringLiteral("7"));
    EXPECT_EQ(stored("lutQuality").toString(), QStringLiteral("48"));
}

TEST_F(SettingsViewTest, PathFieldsCannotBeTypedInto) {
    settings->setOutputDirectory(QStringLiteral("/luts"));
    SettingsView view(services());
    for (const char* name : {"resolveAppPath", "outputDirectory", "drxOutputDirectory"}) {
        SCOPED_TRACE(name);
        ReadOnlyPathField* field = child<ReadOnlyPathField>(view, name);
        // The field is disabled, so the key clicks never reach it and its text stays as stored.
        EXPECT_FALSE(field->isEnabled());
        QTest::keyClicks(field, "typed");
        EXPECT_FALSE(field->text().contains(QStringLiteral("typed")));
    }
    // The value set before the view opened is unchanged after the typing attempts.
    EXPECT_EQ(settings->outputDirectory(), QStringLiteral("/luts"));
}

TEST_F(SettingsViewTest, PrecisionStepperFollowsTheOverrideAndItsRange) {
    LutTab tab(services());
    QSpinBox* precision = child<QSpinBox>(tab, "decimalPrecision");
    // The stepper shows the default 10 behind a "Precision: " prefix and is disabled until the
    // custom-precision override is on.
    EXPECT_EQ(precision->text(), QStringLiteral("Precision: 10"));
    EXPECT_FALSE(precision->isEnabled());
    settings->setUseCustomPrecision(true);
    EXPECT_TRUE(precision->isEnabled());

    settings->setDecimalPrecision(16);
    // At 16, stepping up leaves 16, and at 1, stepping down leaves 1, so the stepper's range is 1
    // to 16.
    precision->stepUp();
    EXPECT_EQ(settings->decimalPrecision(), 16);
    settings->setDecimalPrecision(1);
    precision->stepDown();
    EXPECT_EQ(settings->decimalPrecision(), 1);
    EXPECT_EQ(precision->text(), QStringLiteral("Precision: 1"));
}

TEST_F(SettingsViewTest, DrxRowIsDisabledAsAWholeWhileExportIsOff) {
    settings->setDrxOutputDirectory(QStringLiteral("/drx"));
    LutTab tab(services());
    QWidget* row = child<QWidget>(tab, "drxRow");
    QPushButton* browse = child<QPushButton>(tab, "selectDrxDirectory");
    // While DRX export is off the whole row is disabled, including its browse button, yet the
    // stored folder is still shown in it.
    EXPECT_FALSE(row->isEnabled());
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_EQ(child<QLineEdit>(tab, "drxOutputDirectory")->text(), QStringLiteral("/drx"));
    settings->setExportDrx(true);
    EXPECT_TRUE(browse->isEnabled());
}

// Each "Browse..." asks its panel and stores a confirmed choice; a cancelled one changes nothing.
TEST_F(SettingsViewTest, BrowsePanelsStoreConfirmedChoicesOnly) {
    settings->setExportDrx(true);
    SettingsView view(services());
    struct Case {
        const char* button;
        OpenPanelRequest::Kind kind;
        const char* message;
        std::function<QString()> read;
        std::function<void(const QString&)> write;
        bool startsInStoredFolder;
    };
    CaptureSettings& s = *settings;
    const Case cases[] = {
        {"selectResolveApp", OpenPanelRequest::Kind::application,
         "Select DaVinci Resolve application", [&] { return s.resolveAppPath(); },
         [&](const QString& v) { s.setResolveAppPath(v); }, false},
        {"selectOutputDirectory", OpenPanelRequest::Kind::folder,
         "Select output directory for LUT files", [&] { return s.outputDirectory(); },
         [&](const QString& v) { s.setOutputDirectory(v); }, true},
        {"selectDrxDirectory", OpenPanelRequest::Kind::folder,
         "Select output directory for DRX files", [&] { return s.drxOutputDirectory(); },
         [&](const QString& v) { s.setDrxOutputDirectory(v); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* button = child<QPushButton>(view, c.button);
        // Clearing the stored value and the recorded requests makes each case start from an empty
        // path and count only its own panels.
        c.write(QString());
        panels.requests.clear();

        // No answer is queued, so the recording panel returns nothing, which the tab treats as a
        // cancel.
        button->click(); // cancelled
        EXPECT_EQ(c.read(), QString());
        ASSERT_EQ(panels.requests.size(), 1u);
        EXPECT_EQ(panels.requests[0].kind, c.kind);
        EXPECT_EQ(panels.requests[0].message, QString::fromLatin1(c.message));
        EXPECT_EQ(panels.requests[0].prompt, QStringLiteral("Select"));
        // The application panel always opens in /opt, while the folder panels open in the stored
        // folder, which is still empty on the first click.
        EXPECT_EQ(panels.requests[0].startDirectory,
                  c.startsInStoredFolder ? QString() : QStringLiteral("/opt"));

        // The queued answer is returned by the next panel; the space in the path checks that it is
        // stored whole.
        panels.answers.push_back(QStringLiteral("/opt/resolve Studio/picked"));
        button->click();
        EXPECT_EQ(c.read(), QStringLiteral("/opt/resolve Studio/picked"));

        button->click(); // cancelled again: the choice stays
        EXPECT_EQ(c.read(), QStringLiteral("/opt/resolve Studio/picked"));
        // After a confirmed choice, the folder panels open in that folder, while the application
        // panel still opens in /opt.
        EXPECT_EQ(panels.requests.back().startDirectory,
                  c.startsInStoredFolder ? QStringLiteral("/opt/resolve Studio/picked")
                                         : QStringLiteral("/opt"));
    }
}

// A chosen LUT or DRX folder is kept whatever it holds; while a capture would refuse it, the line
// under its row says why in the capture's words, and goes when another folder is chosen. A folder
// stored before the window opened is shown the same way.
TEST_F(SettingsViewTest, AFolderTheCaptureWouldRefuseIsKeptWithItsReasonUnderIt) {
    const QString lutRefused =
        QStringLiteral("The LUT folder's path holds a line break or a NUL character, which a "
                       "capture request cannot carry - choose another folder");
    const QString drxRefused =
        QStringLiteral("The DRX folder's path holds a NUL character - choose another folder");
    settings->setExportDrx(true);
    // The DRX folder holding a NUL is stored before the view exists, so its warning must show as
    // soon as the window opens.
    settings->setDrxOutputDirectory(QStringLiteral("/mnt/") + folderCases::withNul());
    SettingsView view(services());
    struct Case {
        const char* button;
        const char* warning;
        std::function<QString()> read;
        // The folder names in the order they are chosen, each with the line shown under the row.
        QList<std::pair<QString, QString>> folders;
    };
    CaptureSettings& s = *settings;
    // Pairs every folder name in a group with the same expected line under the row, where an empty
    // line means the warning is hidden.
    const auto chosen = [](const QStringList& names, const QString& warning) {
        QList<std::pair<QString, QString>> folders;
        for (const QString& name : names)
            folders.append({name, warning});
        return folders;
    };
    const QStringList plain{QStringLiteral("plain")};
    // The LUT folder refuses line breaks as well as NUL, but the DRX folder refuses only NUL, so
    // the line-break names count as plain for DRX. Each list ends with a plain name, so the last
    // choice must clear the warning again.
    const Case cases[] = {
        {"selectOutputDirectory", "outputDirectoryWarning", [&] { return s.outputDirectory(); },
         chosen(plain + folderCases::carriedWhole(), QString()) +
             chosen(folderCases::lineBreaks() + QStringList{folderCases::withNul()}, lutRefused) +
             chosen(plain, QString())},
        {"selectDrxDirectory", "drxOutputDirectoryWarning", [&] { return s.drxOutputDirectory(); },
         chosen(plain + folderCases::carriedWhole() + folderCases::lineBreaks(), QString()) +
             chosen({folderCases::withNul()}, drxRefused) + chosen(plain, QString())},
    };
    EXPECT_TRUE(child<QLabel>(view, "outputDirectoryWarning")->isHidden());
    EXPECT_FALSE(child<QLabel>(view, "drxOutputDirectoryWarning")->isHidden());
    EXPECT_EQ(child<QLabel>(view, "drxOutputDirectoryWarning")->text(), drxRefused);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* button = child<QPushButton>(view, c.button);
        QLabel* warning = child<QLabel>(view, c.warning);
        // Plain text format shows the refused path's reason literally, never read as markup.
        EXPECT_EQ(warning->textFormat(), Qt::PlainText);
        for (const auto& [name, shown] : c.folders) {
            const QString folder = QStringLiteral("/mnt/") + name;
            SCOPED_TRACE(folder.toStdString());
            panels.answers.push_back(folder);
            button->click();
            EXPECT_EQ(c.read(), folder);
            EXPECT_EQ(warning->isHidden(), shown.isEmpty());
            EXPECT_EQ(warning->text(), shown);
        }
    }
    // Refusals appear only as the line under the row; none raises an alert.
    EXPECT_TRUE(dialogs.alerts.empty());

    // A folder changed outside the panel is checked the same way; here a carriage return counts as
    // a line break for the LUT folder.
    settings->setOutputDirectory(QStringLiteral("/mnt/edited\rby hand"));
    EXPECT_EQ(child<QLabel>(view, "outputDirectoryWarning")->text(), lutRefused);
}

TEST_F(SettingsViewTest, DetectStoresTheFirstPlaceThatExistsOrNothing) {
    GeneralTab tab(services());
    QPushButton* detect = child<QPushButton>(tab, "detectResolveApp");
    settings->setResolveAppPath(QStringLiteral("/hand/picked"));
    // Neither candidate folder exists yet, so detect leaves the hand-picked path as it is.
    detect->click();
    EXPECT_EQ(settings->resolveAppPath(), QStringLiteral("/hand/picked"));

    QDir().mkpath(path("resolve-b"));
    detect->click();
    // With only resolve-b present, detect stores it, and the field shows the new path at once.
    EXPECT_EQ(child<QLineEdit>(tab, "resolveAppPath")->text(), path("resolve-b"));
    QDir().mkpath(path("resolve-a"));
    detect->click();
    // Once resolve-a also exists it wins over resolve-b, so resolve-a comes earlier in the search
    // order.
    EXPECT_EQ(settings->resolveAppPath(), path("resolve-a"));
}

TEST_F(SettingsViewTest, ShortcutsTabRecordsCaptureLutAndGivesThisPlatformsNote) {
    ShortcutsTab tab(services());
    EXPECT_EQ(child<ShortcutRecorder>(tab, "captureLut")->shortcutName(),
              QStringLiteral("captureLut"));
    // On this platform the tab gives the X11 note and has no button to open permission settings.
    EXPECT_EQ(child<QLabel>(tab, "permissionNote")->text(),
              QStringLiteral("Global shortcuts require an X11 session"));
    EXPECT_EQ(tab.findChild<QPushButton*>(QStringLiteral("openPermissionSettings")), nullptr);
}

TEST_F(SettingsViewTest, AboutTabShowsTheBuildsVersionAndDrivesTheUpdateService) {
    updates.automatic = false;
    AboutTab tab(services());
    EXPECT_EQ(child<QLabel>(tab, "appVersion")->text(), AboutTab::appVersion());
    EXPECT_EQ(child<QLabel>(tab, "appBuild")->text(), AboutTab::appBuild());
    EXPECT_NE(AboutTab::appVersion(), QStringLiteral("Unknown"));
    // An empty version string is shown as Unknown, and the build's own version must not be empty.
    EXPECT_EQ(shownVersion(QString()), QStringLiteral("Unknown"));

    child<QPushButton>(tab, "checkForUpdates")->click();
    EXPECT_EQ(updates.checks, 1);
    QCheckBox* automatic = child<QCheckBox>(tab, "automaticallyChecksForUpdates");
    EXPECT_FALSE(automatic->isChecked());
    // The box starts unchecked because the update service reported automatic checks off, and
    // clicking it turns them on in the service.
    automatic->click();
    EXPECT_TRUE(updates.automatic);
    EXPECT_TRUE(child<QLabel>(tab, "website")->openExternalLinks());
}

TEST_F(SettingsViewTest, WithoutAnUpdateFeedTheCheckButtonIsOff) {
    updates.canCheck = false;
    AboutTab tab(services());
    // With no update feed, the check button is disabled.
    EXPECT_FALSE(child<QPushButton>(tab, "checkForUpdates")->isEnabled());
}

// The tab as the user sees it: rows, badge, highlight, editor and preview follow the list.
TEST_F(SettingsViewTest, PresetsTabRowsEditorAndPreviewFollowTheStoredList) {
    // Preset A has a plain template, while B's name holds asterisks and its template is only
    // {note}, with the note Day.
    const NamingPreset a{QUuid::createUuid(), "A", "{show}_{version}", "", "", "", ""};
    const NamingPreset b{QUuid::createUuid(), "B_*x*", "{note}", "", "", "", "Day"};
    settings->setSavedPresets({a, b});
    settings->setSelectedPresetId(a.id);
    PresetsTab tab(services());
    tab.show();
    auto* box = child<PresetListBox>(tab, "presetList");
    QPushButton* remove = child<QPushButton>(tab, "removePreset");
    auto* editor = qobject_cast<QGroupBox*>(child<QLineEdit>(tab, "presetName")->parentWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(box->rowWidgets().size(), 2);
    EXPECT_TRUE(box->rowWidgets()[0]->badgeShown());
    EXPECT_FALSE(box->rowWidgets()[1]->badgeShown());
    // The badge marks the stored selected preset, A, but the tab's own selection starts empty, so
    // the editor is hidden and remove is disabled.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(remove->isEnabled());

    // Clicking a row selects it in the tab only; the stored selection, and with it the badge,
    // stays on A.
    QTest::mouseClick(box->rowWidgets()[1], Qt::LeftButton);
    EXPECT_EQ(tab.selectedPresetId(), b.id);
    EXPECT_TRUE(box->rowWidgets()[1]->row().selected);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(child<QLineEdit>(tab, "presetNote")->text(), QStringLiteral("Day"));
    // The template {note} with the note Day gives the preview Day.cube.
    EXPECT_EQ(child<QLabel>(tab, "presetPreview")->text(), QStringLiteral("Day.cube"));
    // "Preview:" at body size in the secondary colour; the sample beside it at body size too.
    const QLabel* previewTitle = child<QLabel>(tab, "presetPreviewTitle");
    EXPECT_EQ(previewTitle->font().pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(previewTitle->palette().color(QPalette::WindowText), secondaryTextColor());
    EXPECT_EQ(child<QLabel>(tab, "presetPreview")->font().pointSizeF(),
              QApplication::font().pointSizeF());
    EXPECT_EQ(settings->selectedPresetId(), a.id) << "a click does not move the badge";
    // A change to the stored selection made elsewhere moves the badge at once; it is restored
    // afterwards so later steps start from A.
    settings->setSelectedPresetId(b.id); // chosen in the panel meanwhile
    EXPECT_FALSE(box->rowWidgets()[0]->badgeShown());
    EXPECT_TRUE(box->rowWidgets()[1]->badgeShown());
    settings->setSelectedPresetId(a.id);

    // Each keystroke in the editor updates both the row and the stored list, so the name becomes
    // B_*x*2 at once.
    QTest::keyClicks(child<QLineEdit>(tab, "presetName"), "2");
    EXPECT_EQ(box->rowWidgets()[1]->row().name, QStringLiteral("B_*x*2"));
    EXPECT_EQ(settings->savedPresets()[1].name, QStringLiteral("B_*x*2"));
    QTest::keyClicks(child<QLineEdit>(tab, "presetTemplate"), "_{version}");
    // With the template {note}_{version}, the preview renders the version as V001.
    EXPECT_EQ(child<QLabel>(tab, "presetPreview")->text(), QStringLiteral("Day_V001.cube"));

    // Adding a preset selects the new row for editing, but the badge stays on A.
    child<QPushButton>(tab, "addPreset")->click();
    ASSERT_EQ(box->rowWidgets().size(), 3);
    EXPECT_EQ(child<QLineEdit>(tab, "presetName")->text(), QStringLiteral("New Preset"));
    EXPECT_TRUE(box->rowWidgets()[0]->badgeShown());

    // Removing the selected preset leaves two rows and returns the selection to A, whose name the
    // editor shows.
    remove->click();
    ASSERT_EQ(box->rowWidgets().size(), 2);
    EXPECT_EQ(tab.selectedPresetId(), a.id);
    EXPECT_EQ(child<QLineEdit>(tab, "presetName")->text(), QStringLiteral("A"));
}

TEST_F(SettingsViewTest, PresetsTabKeepsTheListAndItsFieldsWithinTheLimits) {
    QList<NamingPreset> full;
    // The list is filled up to kMaxPresets, so adding one more must be refused.
    for (qsizetype i = 0; i < kMaxPresets; ++i)
        full << NamingPreset{QUuid::createUuid(), "P", "{show}", "", "", "", ""};
    settings->setSavedPresets(full);
    PresetsTab tab(services());
    for (const char* field :
         {"presetName", "presetTemplate", "presetShow", "presetIdt", "presetOdt", "presetNote"})
        EXPECT_EQ(child<QLineEdit>(tab, field)->maxLength(), kPresetMemberMaxLength) << field;

    child<QPushButton>(tab, "addPreset")->click();
    // A full list gives one alert with this title and text, leaves the stored list unchanged and
    // selects nothing.
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].first, QStringLiteral("Cannot Add Preset"));
    EXPECT_EQ(dialogs.alerts[0].second,
              QStringLiteral("The list already holds 100 presets, the most it keeps. Remove a "
                             "preset to add another."));
    EXPECT_EQ(settings->savedPresets(), full);
    EXPECT_FALSE(tab.selectedPresetId());
}

} // namespace
} // namespace zv
