/*
 * Tests preflightFindings, which turns a scan program's outcome and printed output into a list of
 * warnings or a failure. For a warn outcome, the text is split into entries at ;; and each entry
 * into fields at |. An ok outcome carrying CLEAN gives an empty list. A missing outcome, or an ok
 * one with other text, is a script error that quotes the output.
 */
#include "app/resolve/PreflightWarning.h"

#include "BridgeTestSupport.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// One case: the text that follows WARN:, with the warnings expected from it in order.
struct ParseCase {
    const char* name;
    const char* entries; // after "WARN:"
    QList<PreflightWarning> warnings;
};

TEST(PreflightWarning, ReadsTheFindingsEntries) {
    const PreflightWarning blur{"blocklist", "Blur", "Clip L1 node 2", "Soft"};
    const PreflightWarning so{"blocklist", "Blur", "Clip L1 node 2", "So"};
    const PreflightWarning grain{"legacy", "Grain Pass", "node 5", "Grain Pass"};
    // An entry with fewer than four fields is dropped. The label ends at its first bar, so So|ft
    // keeps So, and fields keep their surrounding spaces.
    const ParseCase cases[] = {
        {"two entries",
         "blocklist|Blur|Clip L1 node 2|Soft;;legacy|Grain Pass|node 5|Grain Pass",
         {blur, grain}},
        {"empty label kept",
         "heuristic|OFX: Lens Blur Pro|Timeline node 1|",
         {{"heuristic", "OFX: Lens Blur Pro", "Timeline node 1", ""}}},
        {"short entry skipped",
         "blocklist|Blur|Clip L1 node 2;;blocklist|Blur|Clip L1 node 2|Soft",
         {blur}},
        {"label cut at its first bar", "blocklist|Blur|Clip L1 node 2|So|ft", {so}},
        {"nothing after WARN:", "", {}},
        {"fields not trimmed", " blocklist | Blur |x|y ", {{" blocklist ", " Blur ", "x", "y "}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The output is empty here, so the result rests on the outcome alone.
        const auto found = preflightFindings(
            ProgramOutcome{ProgramOutcome::Kind::warn, QString::fromUtf8(c.entries)}, QString());
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(found.value(), c.warnings);
    }
    const auto clean =
        preflightFindings(ProgramOutcome{ProgramOutcome::Kind::ok, QStringLiteral("CLEAN")}, {});
    ASSERT_TRUE(clean.ok());
    EXPECT_TRUE(clean.value().isEmpty());
}

// An answer that was not seen (none, or another than the scan's) is never a clean scan: the
// failure says so and quotes what the program printed instead, cut to a length a message shows,
// its end kept.
TEST(PreflightWarning, NoAnswerIsAFailureThatQuotesTheOutput) {
    const QString noAnswer = QStringLiteral("The scan for spatial effects gave no answer, so "
                                            "whether the grade holds any is unknown. ");
    // The message keeps an ellipsis and then the last 499 characters, so the RuntimeError at the
    // end survives while the start is cut.
    const QString longOutput = QStringLiteral("Connecting") + QString(5000, QLatin1Char('.')) +
                               QStringLiteral("RuntimeError: lost");
    // Output made only of blank lines counts as printing nothing, and an ok outcome whose text is
    // not CLEAN is treated as no answer.
    const struct {
        const char* name;
        std::optional<ProgramOutcome> outcome;
        QString output;
        QString text;
    } cases[] = {
        {"empty output", std::nullopt, QString(), noAnswer + QStringLiteral("It printed nothing.")},
        {"blank lines", std::nullopt, QStringLiteral("\n \n"),
         noAnswer + QStringLiteral("It printed nothing.")},
        {"another program's outcome",
         ProgramOutcome{ProgramOutcome::Kind::ok, QStringLiteral("ENABLED:1")},
         QStringLiteral("OK:CLEAN"), noAnswer + QStringLiteral("It printed: OK:CLEAN")},
        {"long output", std::nullopt, longOutput,
         noAnswer + QStringLiteral("It printed: \u2026") + longOutput.right(499)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = preflightFindings(c.outcome, c.output);
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error().kind(), ResolveError::Kind::scriptError);
        EXPECT_EQ(found.error().errorDescription(), c.text);
    }
}

} // namespace
} // namespace zv
