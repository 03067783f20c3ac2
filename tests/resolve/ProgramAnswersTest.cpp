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

} // namespace
} // namespace zv
