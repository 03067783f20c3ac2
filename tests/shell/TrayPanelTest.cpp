#include "app/shell/TrayPanel.h"

#include "ShellFixture.h"
#include "app/shell/MenuBarView.h"
#include "app/windows/widgets/ShortcutRecorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zv {
namespace {

class TrayPanelTest : public ::testing::Test {
protected:
    test::ShellFixture f;
    TrayPanel tray{new MenuBarView(MenuBarView::Services{*f.settings, *f.captureService,
                                                         *f.pluginManager, *f.shortcuts, f.panels},
                                   QStringLiteral("1.0.0"), QStringLiteral("/home/ana")),
                   TrayPanel::Mode::tray};

    void clickIcon() { emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger); }
};

// However soon it comes, a click on the icon after the panel closed for another reason than
// that click opens it again: the user sees an answer to every click.
TEST_F(TrayPanelTest, AClickOnTheIconAfterThePanelClosedElsewhereOpensItAgain) {
    const std::pair<const char*, std::function<void(TrayPanel&)>> closings[] = {
        {"focus went to another window",
         [](TrayPanel& t) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(t.panel(), &deactivate);
         }},
        {"a window action closed it",
         [](TrayPanel& t) {
             t.dismissPopup();
         }},
    };
    for (const auto& [how, close] : closings) {
        clickIcon();
        ASSERT_TRUE(tray.panel()->isVisible()) << how;
        close(tray);
        ASSERT_FALSE(tray.panel()->isVisible()) << how;
        clickIcon();
        EXPECT_TRUE(tray.panel()->isVisible()) << how;
        clickIcon();
        EXPECT_FALSE(tray.panel()->isVisible())
            << how << ": a click on the open panel's icon closes it";
    }
}

// Escape closes the popup, as it closes a menu; a recorder that listens for keys takes the first
// Escape for itself and only stops listening.
TEST_F(TrayPanelTest, EscapeClosesThePanel) {
    clickIcon();
    ASSERT_TRUE(tray.panel()->isVisible());
    auto* recorder = tray.panel()->findChild<ShortcutRecorder*>();
    ASSERT_TRUE(recorder);
    QTest::mouseClick(recorder, Qt::LeftButton);
    ASSERT_TRUE(recorder->isRecording());
    QTest::keyClick(recorder, Qt::Key_Escape);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(tray.panel()->isVisible()) << "the first Escape only ends the recording";

    for (QWidget* focused : {static_cast<QWidget*>(recorder),
                             static_cast<QWidget*>(tray.panel()->findChild<QLineEdit*>())}) {
        if (!tray.panel()->isVisible())
            clickIcon();
        ASSERT_TRUE(tray.panel()->isVisible());
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(tray.panel()->isVisible()) << focused->metaObject()->className();
        clickIcon();
        EXPECT_TRUE(tray.panel()->isVisible()) << "the next click on the icon opens it again";
    }
}

} // namespace
} // namespace zv
