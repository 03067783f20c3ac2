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
    } cases[] = {
        {"nothing said", "", false, false, false},
        {"what puts the clip back", R"(RESTORE:{"version": "V1", "temporary": "t", "type": 0})",
         true, false, false},
        {"back on its own version", "BACK", false, true, false},
        {"back, the temporary version kept", "RESTORED:TEMPORARY_LEFT", false, true, false},
        {"back and tidied", "BACK|RESTORED", false, true, true},
        {"a restore that cannot be read", R"(RESTORE:{"version": "V1"}|DEBUG:BACK)", false, false,
         false},
        {"look-alikes", "BACKED|RESTORED:|DEBUG:RESTORED", false, false, false},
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
        EXPECT_FALSE(run.answers.outcome());
    }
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
    const ScriptRunner runner(QProcessEnvironment::systemEnvironment(), 1s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runner.run(
            test::testPython(),
            QStringLiteral("for line in %1.split('|'):\n"
                           "    __answer__('said', line)\n")
                .arg(QStringLiteral("'''") + QString::fromUtf8(c.said) + QStringLiteral("'''")),
            60s);
        ASSERT_FALSE(run.failure) << run.failure->errorDescription().toStdString();
        ASSERT_TRUE(run.answers.restore());
        EXPECT_EQ(run.answers.restore()->clip, c.clip);
        EXPECT_EQ(run.answers.temporaryMade(), c.made);
        EXPECT_EQ(run.answers.switches(), c.switches);
        EXPECT_EQ(run.answers.haldSwitchedOn(), c.haldSwitchedOn);
        EXPECT_FALSE(run.answers.clipBack());
    }
}

} // namespace
} // namespace zv
