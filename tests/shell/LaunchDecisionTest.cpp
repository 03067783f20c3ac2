// Which launches go on after the claim on the one running copy, the status the others end with,
// and what the user is told on standard error and, when a launch ends unheard, in a box as well.

#include "app/shell/LaunchDecision.h"

#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>

namespace zv {
namespace {

using Claim = SingleInstance::Claim;

TEST(LaunchDecision, ALaunchThatEndsUnheardSaysWhyAndFails) {
    const QString unheard = QStringLiteral("Zelo Vantis is already running but does not answer");
    const struct {
        Claim claim;
        QString reason;
        LaunchDecision decision;
        bool told;
    } cases[] = {
        {Claim::first, QString(), {true, 0}, false},
        {Claim::first, QStringLiteral("later launches cannot reach this copy: gone"), {true, 0},
         false},
        {Claim::unguarded, QStringLiteral("no private temporary folder"), {true, 0}, false},
        // The running copy shows its panel.
        {Claim::handedOver, QString(), {false, 0}, false},
        {Claim::unanswered, unheard, {false, EXIT_FAILURE}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QStringList told;
        testing::internal::CaptureStderr();
        const LaunchDecision decision =
            decideLaunch(c.claim, c.reason, [&](const QString& reason) { told << reason; });
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(decision.goesOn, c.decision.goesOn);
        EXPECT_EQ(decision.exitStatus, c.decision.exitStatus);
        EXPECT_EQ(told, c.told ? QStringList{c.reason} : QStringList());
        EXPECT_EQ(printed, c.reason.isEmpty() ? std::string()
                                              : "ZeloVantis: " + c.reason.toStdString() + "\n");
    }
}

} // namespace
} // namespace zv
