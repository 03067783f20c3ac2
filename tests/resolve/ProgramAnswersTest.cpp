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

// Runs a program that says `lines` (joined by `separator`) on its channel.
ProgramAnswers answersTo(const QString& lines, char separator = '|') {
    const ScriptRunner runner(QProcessEnvironment::systemEnvironment(), 1s);
    const ProgramRun run =
        runner.run(test::testPython(),
                   QStringLiteral("for line in %1.split('%2'):\n"
                                  "    __answer__('said', line)\n")
                       .arg(QStringLiteral("'''") + lines + QStringLiteral("'''"))
                       .arg(QLatin1Char(separator)),
                   60s);
    EXPECT_FALSE(run.failure) << run.failure->errorDescription().toStdString();
    return run.answers;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ProgramAnswers answers = answersTo(QString::fromUtf8(c.said), '#');
        const std::optional<ProgramOutcome>& outcome = answers.outcome();
        ASSERT_EQ(outcome.has_value(), c.kind.has_value());
        if (outcome) {
            EXPECT_EQ(outcome->kind, *c.kind);
            EXPECT_EQ(outcome->text, QString::fromUtf8(c.text));
        }
    }
}

// A clip's place as a program says it: every field read as it was said, a field Resolve did not
// give (null) or that is not of its kind absent, the last place said counting, a place that is
// not a JSON object no place at all. The user reads it as far as it is known.
TEST(ProgramAnswers, ReadsAClipsPlace) {
    const ProgramAnswers full = answersTo(QStringLiteral(
        R"(PLACE:{"timeline": "Old"}|PLACE:{"timeline": "Edit", "id": "u-1", "track": 2, )"
        R"("index": 3, "name": "A 1", "version": "Version 1", "graph": "Clip L1", "node": 4, )"
        R"("label": "HALD", "byTool": true})"));
    ASSERT_TRUE(full.place());
    const ClipPlace& place = *full.place();
    EXPECT_EQ(place.timeline, std::optional<QString>(QStringLiteral("Edit")));
    EXPECT_EQ(place.uniqueId, std::optional<QString>(QStringLiteral("u-1")));
    EXPECT_EQ(place.track, std::optional<int>(2));
    EXPECT_EQ(place.index, std::optional<int>(3));
    EXPECT_EQ(place.node, std::optional<int>(4));
    EXPECT_TRUE(place.byTool);
    EXPECT_TRUE(place.json.contains(QLatin1String("u-1")));
    EXPECT_EQ(place.clipText(), QStringLiteral(R"(the clip "A 1" (video track 2, clip 3) on its )"
                                               R"(version "Version 1" in the timeline "Edit")"));
    EXPECT_EQ(place.nodeText(), QStringLiteral(R"(Clip L1 node 4, labeled "HALD")"));

    const ProgramAnswers partial = answersTo(QStringLiteral(
        R"(PLACE:{"timeline": null, "id": null, "track": 0, "index": 1.5, "name": 7, )"
        R"("version": null, "node": "2"}|DEBUG:PLACE:{"name": "x"}|PLACE:[1])"));
    ASSERT_TRUE(partial.place());
    EXPECT_FALSE(partial.place()->timeline || partial.place()->uniqueId || partial.place()->track ||
                 partial.place()->index || partial.place()->name || partial.place()->version ||
                 partial.place()->node);
    EXPECT_EQ(partial.place()->clipText(), QStringLiteral("the clip"));
    EXPECT_EQ(partial.place()->nodeText(), QString());

    EXPECT_FALSE(answersTo(QStringLiteral("PLACE:|PLACE:{|DEBUG:OFF")).place());
}

// "OFF" says the node is off; "SKIPPED:" why a part of the work was left out.
TEST(ProgramAnswers, KnowsASwitchOffAndASkip) {
    const ProgramAnswers said = answersTo(QStringLiteral("OFF|SKIPPED:the playhead moved"));
    EXPECT_TRUE(said.switchedOff());
    EXPECT_EQ(said.skipped(), std::optional<QString>(QStringLiteral("the playhead moved")));
    const ProgramAnswers alike = answersTo(QStringLiteral("OFFLINE|DEBUG:OFF|DEBUG:SKIPPED:x"));
    EXPECT_FALSE(alike.switchedOff());
    EXPECT_FALSE(alike.skipped());
}

// The steps of an auto-disable capture, as its program says them: what each one tells, and that
// a switch that cannot be read is none.
TEST(ProgramAnswers, KnowsTheCapturesSteps) {
    const NodeSwitch blurOff{"Clip L1", 2, "Soft, é", {"Blur", "OFX: Glow"}, false};
    const NodeSwitch haldOn{"Pre-Clip", 1, "", {"OFX: Zelo Vantis"}, true};
    const struct {
        const char* name;
        const char* said; // the lines, in order, joined by "|"
        QString clip;
        bool made;
        QList<NodeSwitch> switches;
        bool haldSwitchedOn;
    } cases[] = {
        {"the clip's name",
         R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0, "clip": "A 001"})",
         "A 001",
         false,
         {},
         false},
        {"no name",
         R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0, "clip": null})",
         "",
         false,
         {},
         false},
        {"made",
         R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0}|MADE)",
         "",
         true,
         {},
         false},
        {"switches, in order",
         R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0}|MADE|)"
         R"(SWITCH:{"graph": "Clip L1", "node": 2, "label": "Soft, é", "tools": ["Blur", "OFX: Glow"], "enabled": false}|)"
         R"(SWITCH:{"graph": "Pre-Clip", "node": 1, "label": "", "tools": ["OFX: Zelo Vantis"], "enabled": true})",
         "",
         true,
         {blurOff, haldOn},
         false},
        {"the HALD node on",
         R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0}|MADE|)"
         R"(SWITCH:{"graph": "Pre-Clip", "node": 1, "label": "", "tools": ["OFX: Zelo Vantis"], "enabled": true}|HALD_ON)",
         "",
         true,
         {haldOn},
         true},
        {"switches that cannot be read",
         R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0}|SWITCH:{"graph": "Clip L1"}|)"
         R"(SWITCH:{"graph": "Clip L1", "node": 2, "label": "", "tools": [3], "enabled": false}|)"
         R"(SWITCH:{"graph": "Clip L1", "node": "2", "label": "", "tools": [], "enabled": false}|)"
         R"(DEBUG:MADE|HALD_ON:|MADE:)",
         "",
         false,
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramAnswers answers = answersTo(QString::fromUtf8(c.said));
        ASSERT_TRUE(answers.restore());
        EXPECT_EQ(answers.restore()->clip, c.clip);
        EXPECT_EQ(answers.temporaryMade(), c.made);
        EXPECT_EQ(answers.switches(), c.switches);
        EXPECT_EQ(answers.haldSwitchedOn(), c.haldSwitchedOn);
        EXPECT_FALSE(answers.clipBack());
    }
}

} // namespace
} // namespace zv
