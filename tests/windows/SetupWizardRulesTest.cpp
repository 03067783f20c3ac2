/*
 * Checks the setup wizard's rules as plain functions, without widgets. It covers each step's title
 * and buttons, when the node label must be asked for, the capture shortcut tip, and how a
 * launch-at-login change is reported. It also covers the notes and rows that the prerequisites
 * step builds from a snapshot of check results. Most tests are tables of cases run under
 * SCOPED_TRACE, so a failure names the step or case it came from.
 */
#include "app/windows/setup/SetupWizardRules.h"

#include "app/platform/SetupPlatformWords.h"
#include "app/windows/setup/PrerequisitesContent.h"
#include "tests/QtPrinting.h"
#include "tests/windows/WizardTestSupport.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SetupWizardRulesTest, EachStepHasItsTitleAndButtons) {
    struct Case {
        int step;
        const char* title;
        bool back;
        const char* forward;
    };
    // Titles and buttons come from separate functions and treat the ends differently. Step 8 and
    // step -1 both get the last title, but only step 8 gets Back and "Get Started"; step -1 gets
    // no Back and "Next".
    const Case cases[] = {
        {0, "Welcome", false, "Next"},
        {1, "Prerequisites", true, "Next"},
        {2, "Install Plugin", true, "Next"},
        {3, "Resolve Setup 1/2", true, "Next"},
        {4, "Resolve Setup 2/2", true, "Next"},
        {5, "Node Graph Setup", true, "Next"},
        {6, "Output Directory", true, "Next"},
        {7, "Ready", true, "Get Started"},
        // Past either end the last page is meant.
        {8, "Ready", true, "Get Started"},
        {-1, "Ready", false, "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(wizardStepTitle(c.step), QString::fromLatin1(c.title));
        // WizardButtons is compared as a whole: the Back flag and the forward text together.
        EXPECT_EQ(wizardButtons(c.step), (WizardButtons{c.back, QString::fromLatin1(c.forward)}));
    }
}

TEST(SetupWizardRulesTest, TheLabelIsNeededUntilAVersionOf20IsReported) {
    // The threshold is 20. Versions 19 and below, including 0, still need a typed label; 20 and
    // above do not.
    EXPECT_TRUE(needsManualLabel(0));
    EXPECT_TRUE(needsManualLabel(19));
    EXPECT_FALSE(needsManualLabel(20));
    EXPECT_FALSE(needsManualLabel(21));
    // The stored flag is the negation of its argument, which the view test's checkbox cases also
    // expect.
    EXPECT_TRUE(completedSetupFlag(false));
    EXPECT_FALSE(completedSetupFlag(true));
}

TEST(SetupWizardRulesTest, TheShortcutTipNamesTheRecordedShortcutOrTheDefault) {
    const Shortcut recorded{40, 4096 | 2048}; // K with control and option
    EXPECT_EQ(captureShortcutTip(recorded), QStringLiteral("Press ") +
                                                GlobalShortcuts::displayText(recorded) +
                                                QStringLiteral(" to capture a LUT"));
    // This line compares against the current platform's words, so it holds on either platform; the
    // two lines after it pin each platform's default text.
    EXPECT_EQ(captureShortcutTip(std::nullopt),
              QStringLiteral("Press %1 to capture a LUT")
                  .arg(setupPlatformWords().defaultCaptureShortcut));
    EXPECT_EQ(linuxSetupPlatformWords().defaultCaptureShortcut, QStringLiteral("Ctrl-Shift-L"));
    EXPECT_EQ(macSetupPlatformWords().defaultCaptureShortcut, QStringLiteral("Command-Shift-L"));
}

TEST(SetupWizardRulesTest, ARefusedLoginItemChangeShowsWhatTheSystemReportsAndWhy) {
    test::FakeLoginItem item;
    // The fake accepts the first change, so the item shows as on and no problem is reported.
    LoginItemChange change = changeLoginItem(item, true);
    EXPECT_TRUE(change.shown);
    EXPECT_FALSE(change.problem);

    // The refusal stays set for both of the later calls.
    item.refusal = QStringLiteral("Cannot write /home/u/.config/autostart/zelovantis.desktop");
    // Turning the item off is refused. shown follows the fake's state, which was left on, and
    // problem carries the system's text after a fixed prefix.
    change = changeLoginItem(item, false);
    EXPECT_TRUE(change.shown) << "the item is still registered";
    EXPECT_EQ(change.problem, QStringLiteral("Launch at login could not be changed: Cannot write "
                                             "/home/u/.config/autostart/zelovantis.desktop"));

    // With the item off and enabling refused, shown stays false.
    item.enabled = false;
    change = changeLoginItem(item, true);
    EXPECT_FALSE(change.shown) << "a refused registration must not show as on";
    // Each call is recorded as it was asked, refused or not, in order: on, off, on.
    EXPECT_EQ(item.calls, (QList<bool>{true, false, true}));
}

// The notes and rows for outcomes of the checks, without widgets.
PrerequisitesSnapshot allPassed() {
    // Every check passes and the version is 20, exactly at the threshold, so this snapshot gives
    // no notes. The cases below each change one field of it.
    PrerequisitesSnapshot s;
    s.pythonFound = PrereqStatus::pass;
    s.pythonPath = QStringLiteral("/usr/bin/python3");
    s.pythonVersion = QStringLiteral("3.11.2");
    s.pythonArch = QStringLiteral("x86_64");
    s.resolveAppFound = PrereqStatus::pass;
    s.resolveAppPath = QStringLiteral("/opt/resolve");
    s.resolveConnected = PrereqStatus::pass;
    s.scriptingWorks = PrereqStatus::pass;
    s.resolveVersionString = QStringLiteral("20.2.0");
    s.resolveVersionMajor = 20;
    return s;
}

TEST(PrerequisitesContentTest, NotesFollowTheirConditionsExactly) {
    struct Case {
        const char* name;
        PrerequisitesSnapshot results;
        PrerequisiteNotes notes;
    };
    // Copies allPassed() and applies one change, so each case differs from the passing snapshot by
    // a single field.
    auto with = [](auto change) {
        PrerequisitesSnapshot s = allPassed();
        change(s);
        return s;
    };
    // Only a fail status raises a note; checking, even after a failure, raises none. Version 19
    // raises the old-version note with its number, while 0 raises none. The import note needs
    // scripting to have failed and the detail to match in letter case: the lower-case copy raises
    // nothing.
    const Case cases[] = {
        {"all passed", allPassed(), {}},
        {"no Python", with([](auto& s) { s.pythonFound = PrereqStatus::fail; }), {true, {}, false}},
        {"Python being checked again after a failure",
         with([](auto& s) { s.pythonFound = PrereqStatus::checking; }),
         {}},
        {"version 19", with([](auto& s) { s.resolveVersionMajor = 19; }), {false, 19, false}},
        {"version 0", with([](auto& s) { s.resolveVersionMajor = 0; }), {}},
        {"library cannot load",
         with([](auto& s) {
             s.scriptingWorks = PrereqStatus::fail;
             s.scriptingErrorDetail = QStringLiteral("ImportError: wrong ELF class");
         }),
         {false, std::nullopt, true}},
        {"another letter case is another text",
         with([](auto& s) {
             s.scriptingWorks = PrereqStatus::fail;
             s.scriptingErrorDetail = QStringLiteral("importerror: wrong ELF class");
         }),
         {}},
        {"import error while checking again",
         with([](auto& s) {
             s.scriptingWorks = PrereqStatus::checking;
             s.scriptingErrorDetail = QStringLiteral("ImportError: wrong ELF class");
         }),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PrerequisiteNotes is compared as a whole, so a case also fails if any note it does not
        // expect appears.
        EXPECT_EQ(prerequisiteNotes(c.results), c.notes);
    }
    // The warning puts the version number it is given into a fixed sentence.
    EXPECT_EQ(oldVersionWarningText(19),
              QStringLiteral("Resolve 19 detected. Auto-discovery of Vantis nodes and spatial "
                             "effect warnings require Resolve 20+. You'll need to label your HALD "
                             "node manually."));
}

TEST(PrerequisitesContentTest, RowsShowDetailsAndCaptionsByStatus) {
    // Before any check: every row waits, with its failure texts.
    const QList<PrerequisiteRow> initial = prerequisiteRows(PrerequisitesSnapshot{});
    // The row order is fixed: Python, application, connection, version, scripting. The ASSERT
    // stops the test before it indexes past a shorter list.
    ASSERT_EQ(initial.size(), 5);
    EXPECT_EQ(initial[0].detail, QStringLiteral("Not found"));
    EXPECT_EQ(initial[0].caption, setupPlatformWords().pythonInstallCaption);
    EXPECT_EQ(initial[1].detail, QStringLiteral("Searching..."));
    EXPECT_EQ(initial[2].detail, QStringLiteral("Not running or scripting disabled"));
    EXPECT_EQ(initial[3].status, PrereqStatus::skip);
    EXPECT_EQ(initial[3].detail, QStringLiteral("Unknown"));
    EXPECT_EQ(initial[4].detail, QStringLiteral("Cannot load fusionscript module"));
    EXPECT_EQ(initial[4].caption,
              QStringLiteral("Check that Resolve is the Studio edition (free version doesn't "
                             "support scripting) and that External Scripting is enabled in "
                             "Preferences > System > General."));

    // Passing rows never show a caption.
    const QList<PrerequisiteRow> passed = prerequisiteRows(allPassed());
    for (const PrerequisiteRow& row : passed) {
        EXPECT_EQ(row.status, PrereqStatus::pass) << row.title.toStdString();
        EXPECT_FALSE(row.caption) << row.title.toStdString();
    }
    // The Python detail is the path, followed by the version and the architecture in parentheses.
    EXPECT_EQ(passed[0].detail, QStringLiteral("/usr/bin/python3 (v3.11.2, x86_64)"));
    EXPECT_EQ(passed[1].detail, QStringLiteral("/opt/resolve"));
    // The application row asks for middle elision of its path.
    EXPECT_TRUE(passed[1].elideMiddle);
    EXPECT_EQ(passed[2].detail, QStringLiteral("Connected"));
    EXPECT_EQ(passed[3].detail, QStringLiteral("20.2.0"));
    EXPECT_EQ(passed[4].detail, QStringLiteral("Working"));

    // The Python detail: a version without an architecture, an architecture without a version.
    PrerequisitesSnapshot s = allPassed();
    s.pythonArch.reset();
    EXPECT_EQ(prerequisiteRows(s)[0].detail, QStringLiteral("/usr/bin/python3 (v3.11.2)"));
    s.pythonArch = QStringLiteral("arm64");
    s.pythonVersion.reset();
    // An architecture without a version drops the parentheses entirely, leaving only the path.
    EXPECT_EQ(prerequisiteRows(s)[0].detail, QStringLiteral("/usr/bin/python3"));

    // A missing application offers "Browse..." with its caption.
    s.resolveAppFound = PrereqStatus::fail;
    // s still carries the architecture set above; only the application status changes here.
    const PrerequisiteRow app = prerequisiteRows(s)[1];
    EXPECT_EQ(app.trailing, PrerequisiteRow::Trailing::browse);
    EXPECT_EQ(app.caption, QStringLiteral("Could not find DaVinci Resolve. Click Browse to locate "
                                          "it manually."));

    // An import failure explains the architecture; the connection's time-out passes scripting.
    s.scriptingWorks = PrereqStatus::fail;
    s.scriptingErrorDetail = QStringLiteral("ImportError: wrong ELF class");
    // Row 4 is the scripting row. With the import failure, its caption becomes the architecture
    // explanation instead of the caption it shows before any check.
    EXPECT_EQ(prerequisiteRows(s)[4].caption,
              QStringLiteral("Python cannot load fusionscript.so. This may be an architecture "
                             "mismatch \u2014 ensure your Python 3 matches the Resolve "
                             "architecture (arm64 vs x86_64)."));
}

} // namespace
} // namespace zv
