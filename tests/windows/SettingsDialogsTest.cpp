// The settings window's alert as the user meets it: a real message box over the window, answered
// by clicking its button.

#include "app/windows/widgets/SettingsDialogs.h"

#include "tests/ModalMessageBoxWatch.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zv {
namespace {

// The alert belongs to the settings window: modal to it alone, never above other programs, and
// its one text (a full preset list's message) is read whole, wrapped inside the box.
TEST(SettingsAlert, IsModalToTheSettingsWindowAndShowsItsTextWhole) {
    QWidget settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    const QString message = QStringLiteral(
        "The list already holds 100 presets, the most it keeps. Remove a preset to add another.");

    const test::ModalMessageBoxWatch watch([&](QMessageBox& box) {
        EXPECT_EQ(box.windowModality(), Qt::WindowModal);
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box.parentWidget()->window(), &settings);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Cannot Add Preset"));
        const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        EXPECT_EQ(text->text(), message);
        EXPECT_LE(text->heightForWidth(text->width()), text->height());
        EXPECT_TRUE(text->wordWrap() ||
                    text->fontMetrics().horizontalAdvance(message) <= text->contentsRect().width())
            << "box " << box.width() << " px, text " << text->width() << " px";
        box.buttons().constFirst()->click();
    });
    MessageBoxSettingsDialogs().showAlert(QStringLiteral("Cannot Add Preset"), message, &settings);
    EXPECT_TRUE(watch.seen()) << "no alert was shown";
}

} // namespace
} // namespace zv
