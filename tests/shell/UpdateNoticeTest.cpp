// The update check's answer as a user sees it: a box wide enough for its title and message, in
// front of whatever else is open.

#include "app/shell/UpdateNotice.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zv {
namespace {

UpdateCheckResult upToDate() {
    UpdateCheckResult result;
    result.outcome = UpdateCheckResult::Outcome::upToDate;
    return result;
}

UpdateCheckResult failed() {
    UpdateCheckResult result;
    result.outcome = UpdateCheckResult::Outcome::failed;
    result.error = QStringLiteral("the server did not answer");
    return result;
}

QLabel* labelShowing(const QMessageBox& box, const QString& text) {
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// The title fits beside the title bar's buttons, and the message takes one or two lines, not a
// narrow column of three or four.
TEST(UpdateNoticeBoxLayout, IsAsWideAsItsTitleAndMessageNeed) {
    const std::pair<const char*, UpdateCheckResult> cases[] = {
        {"up to date", upToDate()},
        {"check failed", failed()},
    };
    for (const auto& [what, result] : cases) {
        SCOPED_TRACE(what);
        const UpdateNoticeContent content = updateNoticeContent(result, QVersionNumber(1, 0, 0));
        const std::unique_ptr<QMessageBox> box = makeUpdateNoticeBox(content);
        box->show();
        QApplication::processEvents();
        QFont titleFont = box->font();
        titleFont.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(titleFont).horizontalAdvance(content.title) + 120)
            << "the title bar shows the whole title";
        const QLabel* message = labelShowing(*box, content.text);
        ASSERT_TRUE(message);
        const int lines = message->height() / message->fontMetrics().lineSpacing();
        EXPECT_LE(lines, 2) << "message " << message->width() << " px wide, " << message->height()
                            << " px high";
        EXPECT_GE(lines, 1);
    }
}

// The answer comes after the panel closed, perhaps with another program in front: the box stays
// above other windows and has the focus.
TEST(UpdateNoticeBoxLayout, TheAnswerComesToTheFront) {
    MessageBoxUpdateNotice notice;
    // Noted while the box is open and checked once show() has returned: a check that failed
    // inside the box's own event loop would leave the box open and the test waiting for ever.
    bool seen = false;
    bool onTop = false;
    bool active = false;
    QObject look; // ends with the test, so a look that never ran cannot run in a later one
    QTimer::singleShot(0, &look, [&] {
        seen = QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; });
        if (QWidget* box = QApplication::activeModalWidget()) {
            onTop = box->isVisible() && box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            active = QTest::qWaitForWindowActive(box);
        }
        // Whatever was seen, every window closes, which ends show(). Closed unanswered, so no
        // button's action (a page in the browser) runs.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }
    });
    notice.show(upToDate(), QVersionNumber(1, 0, 0));
    EXPECT_TRUE(seen) << "the answer comes as a modal box";
    EXPECT_TRUE(onTop) << "the box stays above other windows";
    EXPECT_TRUE(active) << "the box has the focus";
}

} // namespace
} // namespace zv
