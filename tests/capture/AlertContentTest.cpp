/*
 * Tests the functions that build the capture's alerts: the overwrite confirmation, the
 * spatial-effects preflight warning and the clean-up failure. Each test checks the title, the
 * informative text, the buttons and the checkbox, and how a clicked button's index maps back to a
 * choice. Preflight findings are grouped by tier into sections in a fixed order, and the
 * auto-disable button is left out once any label finding is present. The last two tests check that
 * over-long names and failure texts are cut to a bounded size while keeping the parts the user
 * needs.
 */
#include "app/capture/AlertContent.h"

#include "QtPrinters.h"
#include "app/platform/ShortenedText.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Every preflight text ends with this paragraph, even when no section is shown, as in the
// unknown-tier case.
const QString kClosing =
    QStringLiteral("Disable these tools before capture for predictable "
                   "results.\n(Already-disabled nodes may still appear here.)");
// Offered when no finding has the legacy tier; the first button then means auto-disable.
const QStringList kThreeButtons = {QStringLiteral("Auto-Disable & Capture"),
                                   QStringLiteral("Continue Anyway"), QStringLiteral("Cancel")};
// Offered when any legacy finding is present, so there is no auto-disable button.
const QStringList kTwoButtons = {QStringLiteral("Continue Anyway"), QStringLiteral("Cancel")};

// Builds a finding from its tier, tool, location and label, in that field order; the legacy
// section shows the label, and the other sections show "tool (location)".
PreflightWarning warning(const char* tier, const char* tool, const char* location,
                         const char* label) {
    return {QString::fromUtf8(tier), QString::fromUtf8(tool), QString::fromUtf8(location),
            QString::fromUtf8(label)};
}

} // namespace

// Only index 0 means overwrite; the second button and -1 both mean no.
TEST(OverwriteAlert, NamesTheFileAndOnlyTheFirstButtonOverwrites) {
    const AlertContent content = overwriteAlertContent(QStringLiteral("Look_V002.cube"));
    EXPECT_EQ(content.messageText, QStringLiteral("File Already Exists"));
    EXPECT_EQ(content.informativeText,
              QStringLiteral("\"Look_V002.cube\" already exists. Do you want to overwrite it?"));
    EXPECT_EQ(content.buttons,
              QStringList({QStringLiteral("Overwrite"), QStringLiteral("Cancel")}));
    EXPECT_EQ(content.checkboxTitle, std::nullopt);
    EXPECT_TRUE(overwriteChosen(0));
    EXPECT_FALSE(overwriteChosen(1));
    EXPECT_FALSE(overwriteChosen(-1));
}

TEST(PreflightAlert, ListsFindingsByTierAndOffersAutoDisableOnlyWithoutLabelFindings) {
    struct Case {
        const char* name;
        QList<PreflightWarning> warnings;
        QString text;
        QStringList buttons;
    };
    // A bullet is two blanks, a bullet sign and the finding, and each section ends with a blank
    // line before the closing text. A tier other than the three known ones adds no section but
    // keeps the three buttons.
    const QList<Case> cases = {
        {"one known effect",
         {warning("blocklist", "T", "L", "n")},
         QStringLiteral("Known spatial effects (will corrupt LUT):\n  \u2022 T (L)\n\n") + kClosing,
         kThreeButtons},
        {"unknown tools only",
         {warning("heuristic", "OFX: Glow", "Clip L1 node 2", ""),
          warning("heuristic", "OFX: Halo", "Timeline node 1", "")},
         QStringLiteral("Possible spatial effects (unknown tool):\n  \u2022 OFX: Glow (Clip L1 "
                        "node 2)\n  \u2022 OFX: Halo (Timeline node 1)\n\n") +
             kClosing,
         kThreeButtons},
        {"labels only",
         {warning("legacy", "Soft Blur", "node 3", "Soft Blur")},
         QStringLiteral("Suspicious node labels:\n  \u2022 Soft Blur\n\n") + kClosing,
         kTwoButtons},
        // Sections in a fixed order, whatever the order of the findings.
        {"all three tiers",
         {warning("legacy", "Grain", "node 4", "Grain"), warning("heuristic", "H", "L2", ""),
          warning("blocklist", "Blur", "L1", "")},
         QStringLiteral("Known spatial effects (will corrupt LUT):\n  \u2022 Blur (L1)\n\n"
                        "Possible spatial effects (unknown tool):\n  \u2022 H (L2)\n\n"
                        "Suspicious node labels:\n  \u2022 Grain\n\n") +
             kClosing,
         kTwoButtons},
        {"an unknown tier", {warning("other", "X", "Y", "Z")}, kClosing, kThreeButtons},
    };
    // Every case expects the same title and the same session checkbox; the case name tells which
    // one failed.
    for (const Case& c : cases) {
        const AlertContent content = preflightAlertContent(c.warnings);
        EXPECT_EQ(content.messageText, QStringLiteral("Spatial Effects Detected")) << c.name;
        EXPECT_EQ(content.informativeText, c.text) << c.name;
        EXPECT_EQ(content.buttons, c.buttons) << c.name;
        EXPECT_EQ(content.checkboxTitle, QStringLiteral("Don't warn again this session")) << c.name;
    }
}

// A button's meaning depends on the findings. With a label finding there is no auto-disable
// button, so the first button is Continue Anyway and the second is Cancel. An index of -1 means
// cancel in both cases.
TEST(PreflightAlert, EachButtonMeansWhatItSays) {
    const QList<PreflightWarning> known = {warning("blocklist", "Blur", "L1", "")};
    const QList<PreflightWarning> labels = {warning("legacy", "Blur", "node 1", "Blur")};
    EXPECT_EQ(preflightChoiceForButton(known, 0), PreflightChoice::autoDisable);
    EXPECT_EQ(preflightChoiceForButton(known, 1), PreflightChoice::continueAnyway);
    EXPECT_EQ(preflightChoiceForButton(known, 2), PreflightChoice::cancel);
    EXPECT_EQ(preflightChoiceForButton(known, -1), PreflightChoice::cancel);
    EXPECT_EQ(preflightChoiceForButton(labels, 0), PreflightChoice::continueAnyway);
    EXPECT_EQ(preflightChoiceForButton(labels, 1), PreflightChoice::cancel);
    EXPECT_EQ(preflightChoiceForButton(labels, -1), PreflightChoice::cancel);
}

// A scene can hold names of any length (a node label of a megabyte): each name an alert quotes
// is cut in the middle with "…" past the longest file name, its start and end kept.
TEST(AlertNames, OverLongNamesAreCutInTheMiddle) {
    // 255 characters is the longest name kept whole. Worked: 260 characters (with ".cube") become
    // 127 f's, the ellipsis and the last 127 characters (122 f's plus ".cube"), 255 in all.
    const QString fileName = QString(255, u'f');
    // A megabyte between known ends, so the cut can be seen to keep "Start" and "End": 5+122
    // characters, the ellipsis, then 124+3.
    const QString huge = QStringLiteral("Start") + QString(1 << 20, u'x') + QStringLiteral("End");
    const struct {
        const char* what;
        QString text;
        QString quoted; // the name as the alert shows it
    } cases[] = {
        {"a file name of 255 characters stays whole",
         overwriteAlertContent(fileName).informativeText, fileName},
        {"a longer file name",
         overwriteAlertContent(fileName + QStringLiteral(".cube")).informativeText,
         QString(127, u'f') + QStringLiteral("\u2026") + QString(122, u'f') +
             QStringLiteral(".cube")},
        {"a node label of a megabyte",
         preflightAlertContent({{QStringLiteral("legacy"), {}, {}, huge}}).informativeText,
         QStringLiteral("Start") + QString(122, u'x') + QStringLiteral("\u2026") +
             QString(124, u'x') + QStringLiteral("End")},
        {"a tool name",
         preflightAlertContent({{QStringLiteral("blocklist"), huge, QStringLiteral("node 2"), {}}})
             .informativeText,
         QStringLiteral("Start") + QString(122, u'x') + QStringLiteral("\u2026") +
             QString(124, u'x') + QStringLiteral("End (node 2)")},
        {"a location",
         preflightAlertContent({{QStringLiteral("heuristic"), QStringLiteral("Blur"), huge, {}}})
             .informativeText,
         QStringLiteral("Blur (Start") + QString(122, u'x') + QStringLiteral("\u2026") +
             QString(124, u'x') + QStringLiteral("End)")},
    };
    // Each cut name must appear as expected, and the whole text stays under 600 characters however
    // long the input. Only the first 300 characters are printed on a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.text.contains(c.quoted)) << c.text.left(300).toStdString();
        EXPECT_LT(c.text.size(), 600);
    }
}

// A failure that quotes a library's megabytes is carried as a message box shows it: what to do,
// said first, and the end of what went wrong stay.
TEST(CleanupFailureAlert, CarriesABoundedText) {
    // Ten mebi-characters stand between the advice line and the final error line.
    const QString told = QStringLiteral("Switch it off in Resolve's Color page.\n") +
                         QString(10 << 20, u'x') + QStringLiteral("RuntimeError: boom");
    const QString shown = cleanupFailureAlertContent(told).informativeText;
    // The shown text is bounded, yet both its start (the advice) and its end (the error) must
    // survive the cut.
    EXPECT_LE(shown.size(), kLongestShownTextOfManyLines);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Switch it off in Resolve's Color page.\n")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("RuntimeError: boom")));
}
