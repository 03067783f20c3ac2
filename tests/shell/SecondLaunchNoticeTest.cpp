// The box of a launch that ends unheard, as the launch shows it: the product's name spelt as every
// window shows it, and the reason as plain text.

#include "app/shell/SecondLaunchNotice.h"

#include "tests/ModalMessageBoxWatch.h"
#include "tests/QtPrinting.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SecondLaunchNotice, TheBoxShowsTheReasonAsItStands) {
    // The markup tags and ampersand would look different in a rich-text label, so seeing them
    // verbatim, together with PlainText formats, proves the reason is not read as HTML.
    const QString reason = QStringLiteral("a <b>reason</b> & more");
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
    QStringList buttons;
    QList<Qt::TextFormat> formats;
    // The callback runs while the modal box is open and copies what it shows before clicking,
    // since after the click the box no longer exists.
    const test::ModalMessageBoxWatch watch([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            // Only visible labels with text are kept, so the comparison covers just the two
            // messages.
            if (label->isVisible() && !label->text().isEmpty()) {
                texts.append(label->text());
                formats.append(label->textFormat());
            }
        }
        for (const QAbstractButton* button : box.buttons())
            buttons.append(button->text());
        // Answers the box so that showSecondLaunchNotice can return.
        box.buttons().constFirst()->click();
    });
    QPointer<QMessageBox> open;
    showSecondLaunchNotice(reason, &open);
    ASSERT_TRUE(watch.seen());
    EXPECT_TRUE(open.isNull()) << "the box is gone once answered";
    EXPECT_EQ(title, QStringLiteral("Zelo Vantis"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    // Sorting removes any dependence on label order: "Zelo Vantis did not start." comes before "a
    // <b>reason…" because 'Z' (0x5A) precedes 'a' (0x61).
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Zelo Vantis did not start."),
                                  reason + QStringLiteral(".")}));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    for (const Qt::TextFormat format : formats)
        EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
} // namespace zv
