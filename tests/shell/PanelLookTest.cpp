// How the tray panel looks, checked offscreen: the main actions in the prominent style, toggles
// that read as enabled, the panel's width and pickers that show their entries whole at the
// desktop's font and one size larger, and a file-name preview made afresh each time it opens.
#include "ShellFixture.h"
#include "ToolTipAsShown.h"
#include "app/platform/ShortenedText.h"
#include "app/shell/MenuBarSettingsArea.h"
#include "app/shell/MenuBarView.h"
#include "app/shell/PanelBanner.h"
#include "app/shell/TrayPanel.h"
#include "app/windows/widgets/ProminentButton.h"
#include "app/windows/widgets/SystemSymbol.h"
#include "tests/QtPrinting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace zv {
namespace {

class PanelLookTest : public ::testing::Test {
protected:
    std::unique_ptr<MenuBarView> makePanel() {
        return std::make_unique<MenuBarView>(MenuBarView::Services{*f.settings, *f.captureService,
                                                                   *f.pluginManager, *f.shortcuts,
                                                                   f.panels},
                                             QStringLiteral("1.0.0"), QStringLiteral("/home/ana"));
    }

    test::ShellFixture f;
};

TEST_F(PanelLookTest, TheMainActionsAreProminent) {
    auto panel = makePanel();
    auto* install = qobject_cast<QPushButton*>(panel->pluginBanner()->installButton());
    ASSERT_NE(install, nullptr);
    for (const QPushButton* button : std::initializer_list<const QPushButton*>{
             panel->captureButton(), panel->customExportButton(), install})
        EXPECT_TRUE(isProminent(button))
            << button->accessibleName().toStdString() << button->text().toStdString();
}

// The three toggles grey their text only: a greyed check mark reads as a disabled control.
TEST_F(PanelLookTest, TogglesHaveSecondaryTextAndAnEnabledCheckMark) {
    MenuBarSettingsArea area(*f.settings, f.panels, QStringLiteral("/home/ana"));
    const QColor normalMark = QApplication::palette().color(QPalette::Text);
    for (const QCheckBox* toggle : {area.autoIndexToggle(), area.clampToggle(), area.drxToggle()}) {
        SCOPED_TRACE(toggle->text().toStdString());
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_EQ(toggle->palette().color(QPalette::WindowText),
                  symbolColor(SymbolColor::secondary));
        EXPECT_EQ(toggle->palette().color(QPalette::Text), normalMark);
    }
}

// Whether a picker's field is wide enough for each of its entries as they are drawn.
std::vector<std::string> cutEntries(const QComboBox* picker) {
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.frame = true;
    option.editable = false;
    const QRect field = picker->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, picker);
    std::vector<std::string> cut;
    for (int i = 0; i < picker->count(); ++i) {
        const QString text = picker->itemText(i);
        if (picker->fontMetrics().horizontalAdvance(text) > field.width())
            cut.push_back(text.toStdString());
    }
    return cut;
}

TEST_F(PanelLookTest, ThePanelIs500WideAndItsPickersShowTheirEntriesWhole) {
    const QFont desktop = QApplication::font();
    for (qreal extra : {0.0, 1.0}) {
        QFont font = desktop;
        font.setPointSizeF(desktop.pointSizeF() + extra);
        QApplication::setFont(font);
        SCOPED_TRACE("font " + std::to_string(font.pointSizeF()));
        auto panel = makePanel();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        EXPECT_EQ(panel->width(), 500);
        MenuBarSettingsArea* area = panel->settingsArea();
        for (const QComboBox* picker : {area->lutSizePicker(), area->nodeGraphPicker()}) {
            EXPECT_EQ(cutEntries(picker), std::vector<std::string>{});
            // Clear of the panel's padding on the right.
            const QRect onPanel(picker->mapTo(panel.get(), QPoint(0, 0)), picker->size());
            EXPECT_LE(onPanel.right(), panel->width() - 12) << picker->currentText().toStdString();
            EXPECT_GE(picker->width(), 140);
        }
    }
    QApplication::setFont(desktop);
}

// With "{time}" in the template, opening the panel again shows the time it opened, not the time
// of its last change.
TEST_F(PanelLookTest, TheFileNamePreviewIsMadeAfreshEachTimeThePanelOpens) {
    QDateTime now(QDate(2026, 2, 2), QTime(14, 30, 0));
    f.settings->setClock([&] { return now; });
    NamingPreset timed = f.settings->savedPresets().first();
    timed.templateText = QStringLiteral("{show}_{time}");
    f.settings->setSavedPresets({timed});
    f.settings->applyPreset(timed);
    f.settings->setShowName(QStringLiteral("Show"));
    auto panel = makePanel();
    panel->show();
    EXPECT_EQ(panel->settingsArea()->filenamePreview()->text(),
              QStringLiteral("Show_14-30-00.cube"));
    panel->hide();
    now = now.addSecs(7);
    panel->show();
    EXPECT_EQ(panel->settingsArea()->filenamePreview()->text(),
              QStringLiteral("Show_14-30-07.cube"));
}

// A capture's message quotes file names and the colour application's texts: the banner and the
// status symbol's tool tip show it as it stands, never as markup (a link, an image it would load).
TEST_F(PanelLookTest, CaptureMessagesAreShownAsPlainText) {
    const QString message = QStringLiteral(
        "Grade_<u>A</u>_<i>B</i> <b>bold</b> <a href=\"x\">link</a> <img src=\"/tmp/x.png\">");
    auto panel = makePanel();
    f.captureService->setState(CaptureState::error(message));

    QLabel* banner = panel->captureBanner()->textLabel();
    EXPECT_EQ(banner->text(), message);
    EXPECT_EQ(banner->textFormat(), Qt::PlainText);
    int toolTips = 0;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("Grade_"))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        const QString tip = label->toolTip();
        if (!tip.contains(QStringLiteral("Grade_")))
            continue;
        ++toolTips;
        EXPECT_EQ(test::toolTipAsShown(tip), message);
    }
    EXPECT_EQ(toolTips, 1);
}

// A failure can quote a name of hundreds of characters with no place to break a line: the panel
// keeps its width (its settings column, "Show in Files" and "Quit" on screen), and the name is
// shown whole, wrapped where its lines end; with nothing cut, the banner needs no tool tip.
TEST_F(PanelLookTest, ALongWordInABannerKeepsThePanelsWidth) {
    QString name = QStringLiteral("Feature_Film_2026");
    while (name.size() < 255)
        name += QStringLiteral("_Reel_07_Dailies_Version_B");
    const QString message =
        QStringLiteral("Could not write ") + name.left(255) + QStringLiteral(".cube");
    auto panel = makePanel();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const int width = panel->width();

    f.captureService->setState(CaptureState::error(message));
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), width);
    EXPECT_EQ(panel->width(), 500);
    QLabel* banner = panel->captureBanner()->textLabel();
    EXPECT_LE(banner->mapTo(panel.get(), QPoint(banner->width(), 0)).x(), panel->width());
    EXPECT_EQ(QString(banner->text()).remove(QChar(0x200B)), message);
    EXPECT_LE(banner->heightForWidth(banner->width()), banner->height());
    EXPECT_TRUE(banner->toolTip().isEmpty());

    f.captureService->setState(CaptureState::error(QStringLiteral("Capture timed out")));
    QApplication::processEvents();
    EXPECT_EQ(banner->text(), QStringLiteral("Capture timed out"));
    EXPECT_TRUE(banner->toolTip().isEmpty());
}

// Where a control lies on the screen, as the user sees it.
QRect onScreen(const QWidget* control) {
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

// On a screen of 800 by 600 the panel fits whatever it holds: the capture buttons and the bottom
// row (the gear, the plug-in menu, "Show in Files", Quit) lie on the screen, and the settings
// scroll to their last control. The tallest states: both banners with a long text, the
// auto-increment hint, a name and a folder a capture would refuse, a font one size larger.
TEST_F(PanelLookTest, TheBottomRowStaysOnASmallScreenWhateverThePanelHolds) {
    QStringList trace;
    for (int i = 1; i <= 100; ++i)
        trace << QStringLiteral("  File \"/opt/resolve/Modules/step_%1.py\", line %1").arg(i);
    const QString megabyte =
        QStringLiteral("Start ") + QString(1 << 20, u'x') + QStringLiteral(" End");
    const struct {
        const char* what;
        CaptureState state;
        qreal largerFont;
    } cases[] = {
        {"a hundred lines", CaptureState::error(trace.join(u'\n')), 0},
        {"a megabyte", CaptureState::warning(megabyte), 0},
        {"a short reason, a larger font", CaptureState::error(QStringLiteral("Capture timed out")),
         1},
    };
    const QFont desktop = QApplication::font();
    for (const TrayPanel::Mode mode : {TrayPanel::Mode::tray, TrayPanel::Mode::window}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode == TrayPanel::Mode::tray ? "popup, " : "window, ") +
                         c.what);
            QFont font = desktop;
            font.setPointSizeF(desktop.pointSizeF() + c.largerFont);
            QApplication::setFont(font);
            f.settings->setAutoIncrementVersion(false);
            f.settings->setShowName(QStringLiteral("Show/Reel"));
            f.settings->setOutputDirectory(QStringLiteral("/mnt/nl\nfolder"));
            f.captureService->setLastCapturedFile(QStringLiteral("/luts/Show_V001.cube"));
            TrayPanel tray(makePanel().release(), mode);
            tray.openPanel();
            MenuBarView* panel = tray.panel();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            // Whatever arrives while the panel is open.
            f.captureService->setState(c.state);
            ASSERT_FALSE(panel->pluginBanner()->isHidden());
            ASSERT_FALSE(panel->captureBanner()->isHidden());
            ASSERT_FALSE(panel->settingsArea()->autoIncrementHint()->isHidden());
            ASSERT_FALSE(panel->settingsArea()->filenameProblem()->isHidden());
            ASSERT_FALSE(panel->settingsArea()->destinationProblem()->isHidden());

            const QRect screen = panel->screen()->availableGeometry();
            const QList<const QWidget*> controls{
                panel->captureButton(),         panel->customExportButton(),
                panel->settingsButton(),        panel->pluginMenu()->parentWidget(),
                panel->showLastCaptureButton(), panel->quitButton()};
            const auto allOnScreen = [&] {
                return std::all_of(controls.begin(), controls.end(), [&](const QWidget* control) {
                    return control->isVisible() && screen.contains(onScreen(control)) &&
                           panel->rect().contains(
                               QRect(control->mapTo(panel, QPoint(0, 0)), control->size()));
                });
            };
            // The panel takes its new height once its layout has run.
            EXPECT_TRUE(QTest::qWaitFor(allOnScreen))
                << "the panel is " << panel->height() << " px high at " << panel->y()
                << " on a screen of " << screen.height() << " px; Quit is at "
                << onScreen(panel->quitButton()).y();

            // The settings below what the screen leaves them scroll into view.
            QWidget* last = panel->settingsArea()->chooseFolderButton();
            auto* scroll =
                qobject_cast<QScrollArea*>(panel->settingsArea()->parentWidget()->parentWidget());
            ASSERT_NE(scroll, nullptr);
            scroll->ensureWidgetVisible(last);
            EXPECT_TRUE(scroll->viewport()->rect().contains(
                QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
            EXPECT_TRUE(screen.contains(onScreen(last)));
        }
    }
    QApplication::setFont(desktop);
}

// A banner shows a text of a hundred lines whole, and cuts a line of thousands of characters in
// its middle: its tool tip then shows that line whole. Only a text of a megabyte, beyond what can
// be laid out in reasonable time, keeps its start and end in the tip too, yet more than the banner
// shows.
TEST_F(PanelLookTest, TheBannersTipShowsWhatTheBannerCut) {
    QStringList trace;
    for (int i = 1; i <= 100; ++i)
        trace << QStringLiteral("  File \"/opt/resolve/Modules/step_%1.py\", line %1").arg(i);
    QStringList nodes;
    for (int i = 1; i <= 400; ++i)
        nodes << QStringLiteral("Node_%1").arg(i);
    const QString longLine = QStringLiteral("Spatial tools found in: ") + nodes.join(u' ');
    const QString megabyte =
        QStringLiteral("Start ") + QString(1 << 20, u'x') + QStringLiteral(" End");
    auto panel = makePanel();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QLabel* banner = panel->captureBanner()->textLabel();
    const auto asShown = [](const QString& text) {
        return QString(text).remove(kAddedBreak);
    };

    f.captureService->setState(CaptureState::error(trace.join(u'\n')));
    EXPECT_EQ(asShown(banner->text()), trace.join(u'\n'));
    EXPECT_EQ(banner->toolTip(), QString()) << "nothing cut, nothing to show";

    f.captureService->setState(CaptureState::error(longLine + QStringLiteral("\nCheck them.")));
    EXPECT_NE(asShown(banner->text()), longLine + QStringLiteral("\nCheck them."));
    EXPECT_EQ(asShown(test::toolTipAsShown(banner->toolTip())),
              longLine + QStringLiteral("\nCheck them."));

    f.captureService->setState(CaptureState::error(megabyte));
    const QString tip = asShown(test::toolTipAsShown(banner->toolTip()));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Start xxx"))) << tip.left(20).toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("xxx End"))) << tip.right(20).toStdString();
    EXPECT_GT(tip.size(), asShown(banner->text()).size());
}

} // namespace
} // namespace zv
