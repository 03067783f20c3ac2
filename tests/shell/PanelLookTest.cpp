// How the tray panel looks, checked offscreen: the main actions in the prominent style, toggles
// that read as enabled, the panel's width and pickers that show their entries whole at the
// desktop's font and one size larger, and a file-name preview made afresh each time it opens.
#include "ShellFixture.h"
#include "ToolTipAsShown.h"
#include "app/platform/ShortenedText.h"
#include "app/shell/MenuBarSettingsArea.h"
#include "app/shell/MenuBarView.h"
#include "app/shell/PanelBanner.h"
#include "app/windows/widgets/ProminentButton.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>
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

// A failure's reason can run to a hundred lines (a script's trace) or to a megabyte. The panel
// stays on the screen whatever its banners hold, with Capture, Custom Export and Quit in reach,
// the text scrolling inside its banner; what is laid out, the tool tip included, is cut first.
TEST_F(PanelLookTest, ThePanelStaysOnScreenWhateverTheBannerHolds) {
    QStringList trace;
    for (int i = 1; i <= 100; ++i)
        trace << QStringLiteral("  File \"/opt/resolve/Modules/step_%1.py\", line %1").arg(i);
    const QString megabyte =
        QStringLiteral("Start ") + QString(1 << 20, u'x') + QStringLiteral(" End");
    const struct {
        const char* what;
        QString message;
        bool cut;
    } cases[] = {
        {"a hundred lines", trace.join(u'\n'), false},
        {"a megabyte", megabyte, true},
        {"a short reason", QStringLiteral("Capture timed out"), false},
    };
    auto panel = makePanel();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QRect screen = panel->screen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.captureService->setState(CaptureState::error(c.message));
        QLabel* banner = panel->captureBanner()->textLabel();
        // The panel takes its new height once its layout has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->height() <= screen.height(); }))
            << "the panel is " << panel->height() << " px high on a screen of " << screen.height()
            << " px";
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 panel->captureButton(), panel->customExportButton(), panel->quitButton()}) {
            const QRect onPanel(control->mapTo(panel.get(), QPoint()), control->size());
            EXPECT_TRUE(panel->rect().contains(onPanel)) << control->accessibleName().toStdString();
        }
        const QString shown = QString(banner->text()).remove(QChar(0x200B));
        EXPECT_EQ(shown == c.message, !c.cut);
        EXPECT_LE(shown.size(), kLongestShownTextOfManyLines);
        EXPECT_LE(test::toolTipAsShown(banner->toolTip()).remove(QChar(0x200B)).size(),
                  kLongestShownText);
        EXPECT_EQ(banner->toolTip().isEmpty(), !c.cut);
    }
}

} // namespace
} // namespace zv
