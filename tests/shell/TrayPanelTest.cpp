#include "app/shell/TrayPanel.h"

#include "ShellFixture.h"
#include "app/shell/MenuBarSettingsArea.h"
#include "app/shell/MenuBarView.h"
#include "app/shell/PanelBanner.h"
#include "app/shell/PanelStyle.h"
#include "app/windows/widgets/ShortcutRecorder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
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

// Where a control lies on the screen, as the user sees it.
QRect onScreen(const QWidget* control) {
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

// Runs the layouts a change asked for until the panel keeps its size and place.
void settle(const QWidget* panel) {
    QRect was;
    for (int same = 0, i = 0; same < 3 && i < 100; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        same = panel->frameGeometry() == was ? same + 1 : 0;
        was = panel->frameGeometry();
    }
}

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

// A failure of ten or a hundred lines, arriving while the panel is open or while it is closed,
// leaves the popup beside its icon, on the icon's side of the screen and inside what the screen
// leaves free: never over the tray bar, with Capture, Custom Export, the gear, the plug-in menu,
// "Show in Files" and Quit on the screen. Once dismissed, the panel is beside its icon again. Each
// case has a panel of its own: the first failure a panel shows is the one it has never laid out.
TEST_F(TrayPanelTest, ThePanelFitsBesideItsIconWheneverWhatItHoldsChanges) {
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("  File \"/opt/resolve/Modules/step_%1.py\", line %1, in "
                                "restore_the_clips_own_version_after_the_capture")
                     .arg(i);
    const struct {
        const char* what;
        QString reason;
    } reasons[] = {{"ten lines", lines.mid(0, 10).join(u'\n')},
                   {"a hundred lines", lines.join(u'\n')}};
    f.captureService->setLastCapturedFile(QStringLiteral("/luts/Show_V001.cube"));

    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect free = screen->availableGeometry();
        // The tray bar is not always kept out of the screen's free area; a tall one is common at
        // the bottom.
        const struct {
            const char* bar;
            QRect icon;
        } icons[] = {{"a tray bar at the top", QRect(free.right() - 40, free.top(), 24, 24)},
                     {"a tall tray bar at the bottom",
                      QRect(free.right() - 60, free.bottom() - 47, 48, 48)}};
        for (const auto& [bar, icon] : icons) {
            for (const auto& [what, reason] : reasons) {
                for (const bool whileOpen : {true, false}) {
                    SCOPED_TRACE(
                        QStringLiteral("%1x%2, %3, %4 arriving while %5")
                            .arg(free.width())
                            .arg(free.height())
                            .arg(QLatin1String(bar), QLatin1String(what),
                                 whileOpen ? QStringLiteral("open") : QStringLiteral("closed"))
                            .toStdString());
                    f.captureService->setState(CaptureState::idle());
                    TrayPanel own(
                        new MenuBarView(MenuBarView::Services{*f.settings, *f.captureService,
                                                              *f.pluginManager, *f.shortcuts,
                                                              f.panels},
                                        QStringLiteral("1.0.0"), QStringLiteral("/home/ana")),
                        TrayPanel::Mode::tray);
                    own.setIconPlace([icon = icon] { return icon; });
                    MenuBarView* panel = own.panel();
                    // The gap between the icon and the panel's near edge.
                    const auto gap = [&, icon = icon] {
                        const QRect frame = panel->frameGeometry();
                        return icon.top() == free.top() ? frame.top() - icon.bottom() - 1
                                                        : icon.top() - frame.bottom() - 1;
                    };
                    if (whileOpen) {
                        own.openPanel();
                        settle(panel);
                        f.captureService->setState(CaptureState::capturing());
                        settle(panel);
                        f.captureService->setState(CaptureState::error(reason));
                    } else {
                        f.captureService->setState(CaptureState::error(reason));
                        own.openPanel();
                    }
                    settle(panel);
                    ASSERT_TRUE(panel->isVisible());
                    ASSERT_FALSE(panel->captureBanner()->isHidden());

                    const QRect frame = panel->frameGeometry();
                    EXPECT_TRUE(free.contains(frame))
                        << "the panel is at " << frame.y() << ", " << frame.height() << " px high";
                    EXPECT_GT(gap(), 0) << "the panel lies over the tray bar";
                    for (const QWidget* control :
                         {static_cast<QWidget*>(panel->captureButton()),
                          static_cast<QWidget*>(panel->customExportButton()),
                          static_cast<QWidget*>(panel->settingsButton()),
                          panel->pluginMenu()->parentWidget(),
                          static_cast<QWidget*>(panel->showLastCaptureButton()),
                          static_cast<QWidget*>(panel->quitButton())}) {
                        EXPECT_TRUE(control->isVisible());
                        EXPECT_TRUE(free.contains(onScreen(control)) &&
                                    panel->rect().contains(QRect(
                                        control->mapTo(panel, QPoint(0, 0)), control->size())))
                            << control->accessibleName().toStdString() << " is at "
                            << onScreen(control).y();
                    }

                    panel->captureBanner()->dismissButton()->click();
                    settle(panel);
                    EXPECT_GT(gap(), 0);
                    EXPECT_LE(gap(), 8) << "the panel is beside its icon again";
                }
            }
        }
    }
}

// Holds back the layout requests of one widget while it lives, so that only what else changes
// can ask the panel to fit again.
class LayoutRequestsHeld : public QObject {
public:
    explicit LayoutRequestsHeld(QWidget* widget) : m_widget(widget) {
        widget->installEventFilter(this);
    }
    ~LayoutRequestsHeld() override {
        m_widget->removeEventFilter(this);
        m_widget->updateGeometry();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == m_widget && event->type() == QEvent::LayoutRequest;
    }

private:
    QWidget* m_widget;
};

// A banner that lays itself out again on its own (its text grows from one line to a hundred, with
// nothing else of the panel asking for a layout: the settings area's requests are held back) has
// the panel fitted again: the banner gets its share of the room, more than the line it had, and
// the popup stays inside what the screen leaves free, its Quit button on the screen.
TEST_F(TrayPanelTest, ThePanelFitsAgainWhenABannerLaysItselfOut) {
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("Line %1 of a library's report about what it could not do").arg(i);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    tray.setIconPlace([free] { return QRect(free.right() - 40, free.top(), 24, 24); });
    MenuBarView* panel = tray.panel();
    PanelBanner* banner = panel->captureBanner();
    const auto show = [banner](const QString& text) {
        banner->setContent(BannerContent{QStringLiteral("exclamationmark.triangle"),
                                         SymbolColor::orange, text, true,
                                         BannerContent::Button::dismiss});
    };
    show(QStringLiteral("Capture failed."));
    tray.openPanel();
    settle(panel);
    ASSERT_TRUE(panel->isVisible());
    ASSERT_FALSE(banner->isHidden());

    auto* settingsArea = panel->findChild<MenuBarSettingsArea*>();
    ASSERT_TRUE(settingsArea);
    const LayoutRequestsHeld held(settingsArea);
    show(lines.join(u'\n'));
    settle(panel);
    EXPECT_GE(banner->textHeight(), 3 * QFontMetrics(panelStyle::captionFont()).lineSpacing());
    const QRect frame = panel->frameGeometry();
    EXPECT_TRUE(free.contains(frame))
        << "the panel is at " << frame.y() << ", " << frame.height() << " px high";
    EXPECT_TRUE(free.contains(onScreen(panel->quitButton())))
        << "Quit is at " << onScreen(panel->quitButton()).y();
}

} // namespace
} // namespace zv
