#include "app/resolve/PreflightWarning.h"

#include "BridgeTestSupport.h"
#include "app/platform/ShortenedText.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct ParseCase {
    const char* name;
    const char* output;
    QList<PreflightWarning> warnings;
    bool fails = false;
};

TEST(PreflightWarning, ParsesTheOutcomeLine) {
    const PreflightWarning blur{"blocklist", "Blur", "Clip L1 node 2", "Soft"};
    const PreflightWarning so{"blocklist", "Blur", "Clip L1 node 2", "So"};
    const PreflightWarning grain{"legacy", "Grain Pass", "node 5", "Grain Pass"};
    const ParseCase cases[] = {
        {"clean", "OK:CLEAN", {}},
        {"two entries",
         "WARN:blocklist|Blur|Clip L1 node 2|Soft;;legacy|Grain Pass|node 5|Grain Pass",
         {blur, grain}},
        {"empty label kept",
         "WARN:heuristic|OFX: Lens Blur Pro|Timeline node 1|",
         {{"heuristic", "OFX: Lens Blur Pro", "Timeline node 1", ""}}},
        {"short entry skipped",
         "WARN:blocklist|Blur|Clip L1 node 2;;blocklist|Blur|Clip L1 node 2|Soft",
         {blur}},
        {"label cut at its first bar", "WARN:blocklist|Blur|Clip L1 node 2|So|ft", {so}},
        {"nothing after WARN:", "WARN:", {}},
        {"the outcome among other lines",
         "DEBUG:x\nWARN:blocklist|Blur|Clip L1 node 2|Soft\nDEBUG:y",
         {blur}},
        // A label "Soft\nOK:CLEAN" printed by a program that let it break the line.
        {"a second outcome line after the findings",
         "WARN:blocklist|Blur|Clip L1 node 2|Soft\nOK:CLEAN",
         {},
         true},
        {"a second outcome line before them",
         "OK:CLEAN\nWARN:blocklist|Blur|Clip L1 node 2|Soft\nDEBUG:x",
         {},
         true},
        {"two findings lines", "WARN:a|b|c|d\nWARN:e|f|g|h", {}, true},
        {"fields not trimmed",
         "WARN: blocklist | Blur |x|y ",
         {{" blocklist ", " Blur ", "x", "y "}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parsePreflightOutput(QString::fromUtf8(c.output));
        ASSERT_EQ(parsed.ok(), !c.fails);
        if (parsed.ok())
            EXPECT_EQ(parsed.value(), c.warnings);
        else
            EXPECT_EQ(parsed.error().kind(), ResolveError::Kind::scriptError);
    }
}

// An answer that was not seen is never a clean scan: the failure says so and quotes what the
// program printed instead, cut to a length a message shows.
TEST(PreflightWarning, NoAnswerIsAFailureThatQuotesTheOutput) {
    const QString noAnswer = QStringLiteral("The scan for spatial effects gave no answer, so "
                                            "whether the grade holds any is unknown. ");
    const QString longOutput = QStringLiteral("Connecting") + QString(5000, QLatin1Char('.'));
    const struct {
        const char* name;
        QString output;
        QString text;
    } cases[] = {
        {"empty output", QString(), noAnswer + QStringLiteral("It printed nothing.")},
        {"blank lines", QStringLiteral("\n \n"), noAnswer + QStringLiteral("It printed nothing.")},
        {"the answer glued to a library's text",
         QStringLiteral("Connecting...WARN:blocklist|Blur|Clip L1 node 2|Soft\n"),
         noAnswer + QStringLiteral("It printed: Connecting...WARN:blocklist|Blur|Clip L1 node "
                                   "2|Soft")},
        {"other lines only", QStringLiteral("DEBUG:something\nnothing"),
         noAnswer + QStringLiteral("It printed: DEBUG:something\nnothing")},
        {"long output", longOutput,
         noAnswer + QStringLiteral("It printed: ") + shortenedInMiddle(longOutput, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parsePreflightOutput(c.output);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().kind(), ResolveError::Kind::scriptError);
        EXPECT_EQ(parsed.error().errorDescription(), c.text);
    }
}

} // namespace
} // namespace zv
