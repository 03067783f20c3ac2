// A launch after the claim on the one running copy: which launches go on, and what the user is
// told on standard error and, when the launch ends unheard, in a message box.

#include "app/shell/SecondLaunchNotice.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zv {
namespace {

using Claim = SingleInstance::Claim;

TEST(SecondLaunchNotice, ALaunchThatEndsUnheardSaysWhyInABoxAsWell) {
    const QString unheard = QStringLiteral("ZeloVantis is already running but does not answer");
    const struct {
        Claim claim;
        QString reason;
        bool goesOn;
        bool boxShown;
    } cases[] = {
        {Claim::first, QString(), true, false},
        {Claim::first, QStringLiteral("later launches cannot reach this copy: gone"), true, false},
        {Claim::unguarded, QStringLiteral("no private temporary folder"), true, false},
        // The running copy shows its panel.
        {Claim::handedOver, QString(), false, false},
        {Claim::unanswered, unheard, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QStringList shown;
        testing::internal::CaptureStderr();
        const bool goesOn =
            launchGoesOn(c.claim, c.reason, [&](const QString& reason) { shown << reason; });
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(goesOn, c.goesOn);
        EXPECT_EQ(shown, c.boxShown ? QStringList{c.reason} : QStringList());
        EXPECT_EQ(printed, c.reason.isEmpty() ? std::string()
                                              : "ZeloVantis: " + c.reason.toStdString() + "\n");
    }
}

TEST(SecondLaunchNotice, TheBoxShowsTheReasonAsItStands) {
    const QString reason = QStringLiteral("a <b>reason</b> & more");
    const std::unique_ptr<QMessageBox> box = makeSecondLaunchBox(reason);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Zelo Vantis"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->text(), QStringLiteral("Zelo Vantis did not start."));
    EXPECT_EQ(box->informativeText(), reason + QStringLiteral("."));
    EXPECT_EQ(box->buttons().size(), 1);
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

} // namespace
} // namespace zv
