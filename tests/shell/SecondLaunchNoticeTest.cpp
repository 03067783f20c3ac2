// The box of a launch that ends unheard: the product's name spelt as every window shows it, and
// the reason as plain text.

#include "app/shell/SecondLaunchNotice.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zv {
namespace {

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
