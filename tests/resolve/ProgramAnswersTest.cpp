#include "app/resolve/ProgramAnswers.h"

#include "BridgeTestSupport.h"
#include "app/resolve/ScriptRunner.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;

// The steps a program says, as a real program says them, and what each one means.
TEST(ProgramAnswers, KnowsEveryStep) {
    const struct {
        const char* name;
        const char* said; // the lines, in order, joined by "|"
        bool restore;
        bool back;
        bool restored;
        bool kept;
    } cases[] = {
        {"nothing said", "", false, false, false, false},
        {"what puts the clip back", R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0})",
         true, false, false, false},
        {"back on its own version", "BACK", false, true, false, false},
        {"back, the temporary version kept", "RESTORED:TEMPORARY_LEFT", false, true, false, true},
        {"back and tidied", "BACK|RESTORED", false, true, true, false},
        {"a restore that cannot be read", R"(RESTORE:{"version": "V1"}|DEBUG:BACK)", false, false,
         false, false},
        {"look-alikes", "BACKED|RESTORED:|DEBUG:RESTORED|RESTORED:TEMPORARY_LEFT_", false, false,
         false, false},
    };
    const ScriptRunner runner(QProcessEnvironment::systemEnvironment(), 1s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runner.run(
            test::testPython(),
            QStringLiteral("for line in %1.split('|'):\n"
                           "    if line:\n"
                           "        __answer__('said', line)\n")
                .arg(QStringLiteral("'''") + QString::fromUtf8(c.said) + QStringLiteral("'''")),
            60s);
        ASSERT_FALSE(run.failure) << run.failure->errorDescription().toStdString();
        EXPECT_EQ(run.answers.restore().has_value(), c.restore);
        EXPECT_EQ(run.answers.clipBack(), c.back);
        EXPECT_EQ(run.answers.restored(), c.restored);
        EXPECT_EQ(run.answers.temporaryKept(), c.kept);
        EXPECT_FALSE(run.answers.outcome());
    }
}

// What each outcome a program says becomes: its kind and the text after its prefix; the last one
// said counts, and a line that only looks like one is none.
TEST(ProgramAnswers, KnowsEveryOutcome) {
    using Kind = ProgramOutcome::Kind;
    const struct {
        const char* said; // the lines, in order, joined by "#"
        std::optional<Kind> kind;
        const char* text;
    } cases[] = {
        {"OK", Kind::ok, ""},
        {"OK:CLEAN", Kind::ok, "CLEAN"},
        {"ERROR:No project open", Kind::error, "No project open"},
        {"VERSION:18.6.4", Kind::version, "18.6.4"},
        {"WARN:blocklist|Blur|Clip L1 node 2|Soft", Kind::warn,
         "blocklist|Blur|Clip L1 node 2|Soft"},
        {"ERROR:first#DEBUG:after#OK:CAPTURED#BACK", Kind::ok, "CAPTURED"},
        {"OK:CAPTURED#ERROR:", Kind::error, ""},
        {"DEBUG:ERROR:x#ok#OKAY#ERROR#VERSION 18#WARNING:x", std::nullopt, ""},
    };
    const ScriptRunner runner(QProcessEnvironment::systemEnvironment(), 1s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ProgramRun run = runner.run(
            test::testPython(),
            QStringLiteral("for line in %1.split('#'):\n"
                           "    __answer__('said', line)\n")
                .arg(QStringLiteral("'''") + QString::fromUtf8(c.said) + QStringLiteral("'''")),
            60s);
        ASSERT_FALSE(run.failure) << run.failure->errorDescription().toStdString();
        const std::optional<ProgramOutcome>& outcome = run.answers.outcome();
        ASSERT_EQ(outcome.has_value(), c.kind.has_value());
        if (outcome) {
            EXPECT_EQ(outcome->kind, *c.kind);
            EXPECT_EQ(outcome->text, QString::fromUtf8(c.text));
        }
    }
}

} // namespace
} // namespace zv
