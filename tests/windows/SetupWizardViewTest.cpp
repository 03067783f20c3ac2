/*
 * Drives the real SetupWizardView as a user would. A test::WizardServices fixture supplies
 * settings, shortcuts, fake panels and a fake login item. Each test opens the window, moves
 * between steps by clicking the Back and Next buttons found by their visible text, and reads the
 * widgets and the stored settings. The tests cover the eight steps and their dots, the completion
 * flag, the ready step's texts and its layout on an 800 by 600 screen, the scroll bar's drawing,
 * the login item, the output folder, the graph picker, the plug-in install and the step pictures.
 */
#include "app/windows/setup/SetupWizardView.h"

#include "app/capture/CaptureError.h"
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/ResolveSetupStep.h"
#include "app/windows/setup/WelcomeStep.h"
#include "tests/QtPrinting.h"
#include "tests/windows/WizardTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

// The wizard as a user meets it: its window, its steps and the settings it writes.
namespace zv {
namespace {

// Checks on a machine that has neither the colour application nor Python: they end at once.
template <typename T = QAbstractButton> T* visible(QWidget* root, const QString& text) {
    // findChildren searches all descendants. The first match with exactly this text that would be
    // visible when root is shown wins, so a hidden widget with the same text on another step is
    // passed over. Returns nullptr when nothing matches.
    for (T* widget : root->findChildren<T*>()) {
        if (widget->text() == text && widget->isVisibleTo(root))
            return widget;
    }
    return nullptr;
}

class SetupWizardViewTest : public testing::Test {
protected:
    // When no checks are given, the fixture's checks for an empty machine are used. The window is
    // shown so that visibility checks on its children reflect what a user sees.
    std::unique_ptr<SetupWizardView> open(std::unique_ptr<PrerequisitesState> checks = nullptr) {
        auto wizard = std::make_unique<SetupWizardView>(
            fixture.services(), checks ? std::move(checks) : fixture.checksOnEmptyMachine());
        wizard->show();
        return wizard;
    }
    void goTo(SetupWizardView& wizard, int step) {
        // Moves one step per click, using whichever Next or Back the current step shows. It
        // depends on Next showing on every step below the target and Back on every step above it.
        while (wizard.currentStep() < step)
            visible(&wizard, QStringLiteral("Next"))->click();
        while (wizard.currentStep() > step)
            visible(&wizard, QStringLiteral("Back"))->click();
    }

    test::WizardServices fixture;
};

TEST_F(SetupWizardViewTest, NextAndBackWalkTheEightStepsWithOneAccentDot) {
    auto wizard = open();
    // Also where the window's layout takes the content's own size.
    wizard->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed size constraint makes adjustSize() set the window to its layout's size hint, so
    // 560 by 460 is the size the content asks for.
    wizard->adjustSize();
    EXPECT_EQ(wizard->size(), QSize(560, 460));
    auto check = [&](int step, const char* title) {
        SCOPED_TRACE(title);
        EXPECT_EQ(wizard->currentStep(), step);
        EXPECT_EQ(wizard->findChild<QLabel*>(QStringLiteral("stepTitle"))->text(),
                  QString::fromLatin1(title));
        // Exactly one of the eight dots carries the "current" property: the one at the step's
        // index.
        const QList<QLabel*> dots = wizard->findChildren<QLabel*>(QStringLiteral("stepDot"));
        ASSERT_EQ(dots.size(), 8);
        for (int i = 0; i < dots.size(); ++i)
            EXPECT_EQ(dots.at(i)->property("current").toBool(), i == step) << i;
        // Back shows from step 1 on, Next up to step 6, and Get Started only on step 7. The
        // forward button is swapped, so the two never show together.
        EXPECT_EQ(visible(wizard.get(), QStringLiteral("Back")) != nullptr, step > 0);
        EXPECT_EQ(visible(wizard.get(), QStringLiteral("Next")) != nullptr, step < 7);
        EXPECT_EQ(visible(wizard.get(), QStringLiteral("Get Started")) != nullptr, step == 7);
    };
    const char* titles[] = {
        "Welcome",           "Prerequisites",    "Install Plugin",   "Resolve Setup 1/2",
        "Resolve Setup 2/2", "Node Graph Setup", "Output Directory", "Ready"};
    for (int step = 0; step < 8; ++step) {
        goTo(*wizard, step);
        check(step, titles[step]);
    }
    // The walk back down checks each step again, this time as reached with Back.
    for (int step = 7; step >= 0; --step) {
        goTo(*wizard, step);
        check(step, titles[step]);
    }
    // No step blocks the way on: no folder, no plug-in, no application.
    EXPECT_TRUE(fixture.settings->outputDirectory().isEmpty());
    EXPECT_FALSE(fixture.pluginManager->isPluginInstalled());
}

TEST_F(SetupWizardViewTest, TheCompletionFlagIsTheOppositeOfTheCheckbox) {
    struct Case {
        bool storedFlag;
        bool switchCheckbox;
        bool expected;
    };
    // Each case is the stored flag, whether the box is clicked, and the flag expected afterwards.
    // For example, a stored true opens with the box unchecked; a click checks it, and false is
    // stored.
    const Case cases[] = {
        {false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
    // Both ways of finishing are run. One is the Get Started button. The other closes the window
    // from step 3 after the box was set on step 7, which shows the choice is kept once its step is
    // off screen.
    for (const bool byClosing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "stored " << c.storedFlag << ", switched "
                                            << c.switchCheckbox << ", closing " << byClosing);
            // The fixture is shared across iterations, so the flag is planted afresh before each
            // wizard opens.
            fixture.settings->setHasCompletedSetup(c.storedFlag);
            auto wizard = open();
            goTo(*wizard, 7);
            auto* box =
                visible<QCheckBox>(wizard.get(), QStringLiteral("Show this wizard on next launch"));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->isChecked(), !c.storedFlag);
            if (c.switchCheckbox)
                box->click();
            if (byClosing) {
                // Closed with the window's button on a middle step.
                goTo(*wizard, 3);
                wizard->close();
            } else {
                visible(wizard.get(), QStringLiteral("Get Started"))->click();
            }
            // Either way, the window ends hidden.
            EXPECT_FALSE(wizard->isVisible());
            EXPECT_EQ(fixture.settings->hasCompletedSetup(), c.expected);
        }
    }
}

TEST_F(SetupWizardViewTest, TheReadyStepNamesTheCaptureShortcutAsRecorded) {
    const QString name = QStringLiteral("captureLut");
    fixture.shortcuts->declare(name, {37, 768});
    auto wizard = open();
    goTo(*wizard, 7);
    // The tip is read afresh each time, so the two later checks show that it follows shortcut
    // changes made while the wizard stays open.
    auto tip = [&] {
        return wizard->findChild<QLabel*>(QStringLiteral("shortcutTip"))->text();
    };
    EXPECT_EQ(
        tip(),
        QStringLiteral("Press %1 to capture a LUT").arg(GlobalShortcuts::displayText({37, 768})));
    fixture.shortcuts->setShortcut(name, Shortcut{40, 4096 | 2048});
    EXPECT_EQ(tip(), QStringLiteral("Press %1 to capture a LUT")
                         .arg(GlobalShortcuts::displayText({40, 4096 | 2048})));
    fixture.shortcuts->setShortcut(name, std::nullopt);
    // With no shortcut recorded, the tip names the default: the same text that
    // linuxSetupPlatformWords gives.
    EXPECT_EQ(tip(), QStringLiteral("Press Ctrl-Shift-L to capture a LUT"));
}

// Where there is no menu bar, the ready step says where the icon really is, in every line.
TEST_F(SetupWizardViewTest, TheReadyStepNamesTheTrayWhereThereIsNoMenuBar) {
    auto wizard = open();
    goTo(*wizard, 7);
    QStringList shown;
    // Only labels that would show with the window and have text are collected. contains() below
    // then matches whole label texts, not parts of them.
    for (QLabel* label : wizard->findChildren<QLabel*>()) {
        if (label->isVisibleTo(wizard.get()) && !label->text().isEmpty())
            shown << label->text();
    }
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("menu bar"), Qt::CaseInsensitive))
            << text.toStdString();
    for (const char* expected : {"Look for this icon in the system tray:", "System Tray",
                                 "Vantis lives in your system tray (in your desktop's panel)",
                                 "Use the system tray icon to open settings"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected;
}

// On a screen of 800 by 600 the last step opens with its two choices in sight, nothing scrolled
// away: the choice that brings the wizard back at every launch is never below the fold. The same
// while a refused login item's reason shows between them.
TEST_F(SetupWizardViewTest, TheReadyStepsChoicesAreInSightWithoutScrolling) {
    // The fixture's login item is shared, so its refusal is cleared at the start of each pass and
    // set again only for the refused pass.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "login item refused" : "as it opens");
        fixture.loginItem.refusal.reset();
        if (refused)
            fixture.loginItem.refusal = QStringLiteral("Cannot write the autostart entry");
        auto wizard = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        ASSERT_EQ(wizard->screen()->geometry().size(), QSize(800, 600));
        goTo(*wizard, 7);
        // Clicking while a refusal is set makes the problem label appear between the two choices.
        if (refused)
            visible<QCheckBox>(wizard.get(), QStringLiteral("Launch at login"))->click();
        // Posted events are delivered first, so layout changes queued by the step switch and the
        // click take effect before geometry is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        auto* area = wizard->findChild<QScrollArea*>();
        ASSERT_TRUE(area);
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        // The viewport's rect is in its own coordinates, so each box is mapped into the same
        // coordinates before the containment check.
        const QRect inSight = area->viewport()->rect();
        for (const char* text : {"Launch at login", "Show this wizard on next launch"}) {
            const QCheckBox* box = visible<QCheckBox>(wizard.get(), QString::fromLatin1(text));
            ASSERT_TRUE(box) << text;
            const QRect place(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
            EXPECT_TRUE(inSight.contains(place))
                << text << " at " << place.y() << " to " << place.bottom() << " in a view of "
                << inSight.height() << " px";
        }
    }
}

// The rows of the scroll bar's groove that stand out from the page beside the bar, as the wizard
// shows them: what a user takes for the thumb.
std::vector<bool> rowsStandingOut(QWidget& wizard, QScrollArea& area, const QRect& groove) {
    // The whole wizard is grabbed once. For each groove row, the bar's middle column is compared
    // with a page pixel at the same offset from the viewport's top. A row stands out when any
    // colour channel differs by more than 8; for example, a page red of 240 against a bar red of
    // 228 differs by 12.
    QScrollBar* bar = area.verticalScrollBar();
    const QImage shown = wizard.grab().toImage();
    const QPoint barAt = bar->mapTo(&wizard, QPoint(0, 0));
    // The page is sampled 4 px in from the viewport's right edge, next to the bar.
    const QPoint pageAt = area.viewport()->mapTo(&wizard, QPoint(area.viewport()->width() - 4, 0));
    std::vector<bool> rows;
    for (int y = groove.top(); y <= groove.bottom(); ++y) {
        const QColor page = shown.pixelColor(pageAt.x(), pageAt.y() + y);
        const QColor drawn = shown.pixelColor(barAt.x() + bar->width() / 2, barAt.y() + y);
        rows.push_back(
            std::max({std::abs(drawn.red() - page.red()), std::abs(drawn.green() - page.green()),
                      std::abs(drawn.blue() - page.blue())}) > 8);
    }
    return rows;
}

// The step area's scroll bar shows where the step is on the last step, the one long enough to
// scroll on a screen of 800 by 600: what stands out of it is its thumb, at the top while the
// step's top is in sight and at the bottom once it is scrolled to the end.
TEST_F(SetupWizardViewTest, TheScrollBarsThumbIsWhereTheStepIs) {
    auto wizard = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    goTo(*wizard, 7);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    auto* area = wizard->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0) << "the step scrolls";
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "scrolled to the end" : "as it opens");
        // Both ends of the range are tested. The next line confirms the content widget has
        // actually moved by the bar's value.
        bar->setValue(atEnd ? bar->maximum() : 0);
        ASSERT_EQ(area->widget()->y(), -bar->value());
        // QScrollBar's own initStyleOption is protected, so the option is filled by hand from the
        // bar's state. The style then computes the same groove and thumb it draws.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarGroove, bar);
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider, bar);
        // The thumb must lie inside the groove so that its rows index into rows below.
        ASSERT_TRUE(groove.contains(thumb));
        const std::vector<bool> rows = rowsStandingOut(*wizard, *area, groove);
        // Its rounded ends and margins aside, the thumb stands out, and nothing else does.
        constexpr int kEnds = 4;
        QStringList wrong;
        for (int y = groove.top(); y <= groove.bottom(); ++y) {
            // With a thumb from 10 to 50, rows 14 to 46 must stand out and rows below 9 or above
            // 51 must not. Rows 9 to 13 and 47 to 51 are not judged.
            const bool inThumb = y >= thumb.top() + kEnds && y <= thumb.bottom() - kEnds;
            const bool beside = y < thumb.top() - 1 || y > thumb.bottom() + 1;
            // rows starts at the groove's top, so a row's index is its offset from there.
            if ((inThumb || beside) && rows[static_cast<std::size_t>(y - groove.top())] != inThumb)
                wrong.append(QString::number(y));
        }
        EXPECT_TRUE(wrong.isEmpty())
            << "rows of a groove from " << groove.top() << " to " << groove.bottom()
            << " with the thumb from " << thumb.top() << " to " << thumb.bottom()
            << " that show otherwise: " << wrong.join(u' ').toStdString();
    }
}

TEST_F(SetupWizardViewTest, ARefusedLoginItemChangeShowsTheSystemsStateAndWhy) {
    // The fake reports the item as already on, so the box opens checked without the wizard having
    // changed anything.
    fixture.loginItem.enabled = true;
    auto wizard = open();
    goTo(*wizard, 7);
    auto* box = visible<QCheckBox>(wizard.get(), QStringLiteral("Launch at login"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked()) << "starts from the system's status";
    auto* problem = wizard->findChild<QLabel*>(QStringLiteral("loginItemProblem"));
    EXPECT_FALSE(problem->isVisibleTo(wizard.get()));

    box->click();
    box->click();
    // Both clicks succeed, and each is passed to the login item as asked: off, then on.
    EXPECT_EQ(fixture.loginItem.calls, (QList<bool>{false, true}));
    EXPECT_TRUE(box->isChecked());

    fixture.loginItem.refusal = QStringLiteral("Cannot remove the autostart entry");
    box->click();
    EXPECT_TRUE(box->isChecked()) << "the item is still registered";
    EXPECT_TRUE(problem->isVisibleTo(wizard.get()));
    EXPECT_EQ(problem->text(), QStringLiteral("Launch at login could not be changed: Cannot remove "
                                              "the autostart entry"));
    // The choices report the item as registered, matching the box rather than the refused request.
    EXPECT_TRUE(wizard->choices().launchAtLogin);

    // Once the refusal is cleared, the next click turns the item off and hides the problem again.
    fixture.loginItem.refusal.reset();
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(problem->isVisibleTo(wizard.get()));
}

TEST_F(SetupWizardViewTest, TheOutputFolderIsChosenOnlyThroughThePanel) {
    auto wizard = open();
    goTo(*wizard, 6);
    auto* field = wizard->findChild<QLineEdit*>(QStringLiteral("outputDirectoryField"));
    auto* warning = wizard->findChild<QWidget*>(QStringLiteral("outputDirectoryWarning"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("No directory selected"));
    // The field is disabled, so the Browse panel is the only way to set the folder.
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(warning->isVisibleTo(wizard.get()));

    auto* warningText = wizard->findChild<QLabel*>(QStringLiteral("outputDirectoryWarningText"));
    EXPECT_EQ(warningText->text(),
              QStringLiteral("An output directory is required for capture to work."));

    // Five answers for five clicks, in order: a cancel, a folder, another folder, one with a
    // newline and one with a tab.
    fixture.panels.answers = {std::nullopt, QStringLiteral("/home/u/LUTs"),
                              QStringLiteral("/home/u/Other"), QStringLiteral("/home/u/nl\nLUTs"),
                              QStringLiteral("/home/u/tab\tLUTs")};
    visible(wizard.get(), QStringLiteral("Browse..."))->click();
    EXPECT_TRUE(fixture.settings->outputDirectory().isEmpty()) << "cancelled";
    visible(wizard.get(), QStringLiteral("Browse..."))->click();
    EXPECT_EQ(fixture.settings->outputDirectory(), QStringLiteral("/home/u/LUTs"));
    EXPECT_EQ(field->text(), QStringLiteral("/home/u/LUTs"));
    EXPECT_FALSE(warning->isVisibleTo(wizard.get()));
    // This click takes /home/u/Other. Its request, checked at the end, starts in the folder stored
    // before it.
    visible(wizard.get(), QStringLiteral("Browse..."))->click();

    // A folder the capture would refuse is kept and shown with the capture's own words.
    visible(wizard.get(), QStringLiteral("Browse..."))->click();
    EXPECT_EQ(fixture.settings->outputDirectory(), QStringLiteral("/home/u/nl\nLUTs"));
    EXPECT_TRUE(warning->isVisibleTo(wizard.get()));
    EXPECT_EQ(warningText->text(), errorDescription(CaptureError::outputDirectoryCannotBeSent));
    EXPECT_EQ(warningText->textFormat(), Qt::PlainText);
    // A tab travels whole: nothing to warn of.
    visible(wizard.get(), QStringLiteral("Browse..."))->click();
    EXPECT_EQ(fixture.settings->outputDirectory(), QStringLiteral("/home/u/tab\tLUTs"));
    EXPECT_FALSE(warning->isVisibleTo(wizard.get()));

    // The cancelled run is recorded too, so all five clicks appear.
    ASSERT_EQ(fixture.panels.requests.size(), 5);
    EXPECT_EQ(fixture.panels.requests[0].kind, OpenPanelRequest::Kind::folder);
    EXPECT_EQ(fixture.panels.requests[0].message,
              QStringLiteral("Select output directory for LUT files"));
    // With no folder stored, the panel is given an empty start directory.
    EXPECT_EQ(fixture.panels.requests[0].startDirectory, QString());
    EXPECT_EQ(fixture.panels.requests[2].startDirectory, QStringLiteral("/home/u/LUTs"));
}

TEST_F(SetupWizardViewTest, TheGraphPickerWritesOnlyWhatIsPicked) {
    // Raw value 7 is planted and stays stored until a pick is made; the picker shows Timeline for
    // it.
    fixture.settings->setNodeGraphTypeRaw(7);
    fixture.settings->setHaldNodeLabel(QStringLiteral("HALD"));
    auto wizard = open();
    goTo(*wizard, 5);
    auto* picker = wizard->findChild<QComboBox*>(QStringLiteral("graphPicker"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Timeline"));
    EXPECT_EQ(fixture.settings->nodeGraphTypeRaw(), 7);
    picker->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's pick
    // would emit it. Only then is the index stored.
    emit picker->activated(2);
    EXPECT_EQ(fixture.settings->nodeGraphTypeRaw(), 2);

    // No version reported yet: the label is asked for, and stored as typed.
    auto* label = wizard->findChild<QLineEdit*>(QStringLiteral("haldNodeLabel"));
    // The empty-machine checks report no version, so the label field is shown.
    ASSERT_TRUE(label->isVisibleTo(wizard.get()));
    EXPECT_EQ(label->text(), QStringLiteral("HALD"));
    label->selectAll();
    // selectAll followed by typing replaces the text. The spaces are kept, so the label is stored
    // as typed, without trimming.
    QTest::keyClicks(label, QStringLiteral(" Node "));
    EXPECT_EQ(fixture.settings->haldNodeLabel(), QStringLiteral(" Node "));
}

TEST_F(SetupWizardViewTest, AFailedInstallShowsItsMessageAndKeepsTheButton) {
    auto wizard = open();
    goTo(*wizard, 2);
    auto* install = visible(wizard.get(), QStringLiteral("Install OFX Plugin"));
    ASSERT_TRUE(install);
    auto* error = wizard->findChild<QLabel*>(QStringLiteral("installError"));
    EXPECT_FALSE(error->isVisibleTo(wizard.get()));
    // In this fixture the install fails. The error label shows the message, the button stays for
    // another try, and the installed label stays hidden.
    install->click();
    EXPECT_TRUE(error->isVisibleTo(wizard.get()));
    EXPECT_EQ(error->text(), QStringLiteral("OFX plugin not found in app bundle"));
    EXPECT_TRUE(install->isVisibleTo(wizard.get()));
    EXPECT_FALSE(
        wizard->findChild<QWidget*>(QStringLiteral("installedLabel"))->isVisibleTo(wizard.get()));
}

TEST_F(SetupWizardViewTest, OpeningTheWizardLooksAgainForThePlugin) {
    // Built before the link exists, while the manager still finds no plug-in.
    auto wizard =
        std::make_unique<SetupWizardView>(fixture.services(), fixture.checksOnEmptyMachine());
    // Linked by hand after the manager last looked.
    ASSERT_TRUE(QFile::link(fixture.dir().path(),
                            fixture.pluginsFolder() + QStringLiteral("/ZeloVantis.ofx.bundle")));
    // The link made just above is a symbolic link named as the bundle, pointing at the fixture's
    // folder. The manager has not looked since it was made.
    ASSERT_FALSE(fixture.pluginManager->isPluginInstalled());
    // Showing the wizard makes it look again, so step 2 shows the plug-in as installed and offers
    // no install button.
    wizard->show();
    goTo(*wizard, 2);
    EXPECT_TRUE(
        wizard->findChild<QWidget*>(QStringLiteral("installedLabel"))->isVisibleTo(wizard.get()));
    EXPECT_FALSE(visible(wizard.get(), QStringLiteral("Install OFX Plugin")));
}

TEST(WizardPicturesTest, AMissingPictureHasItsStandIn) {
    // No pictures anywhere: the welcome page shows the cube symbol instead of the icon.
    WelcomeStep bare(ImageSources{});
    // Built without image sources, the welcome step has no icon label; some label carries the cube
    // symbol name instead.
    EXPECT_FALSE(bare.findChild<QLabel*>(QStringLiteral("introIcon")));
    bool cube = false;
    for (QLabel* label : bare.findChildren<QLabel*>())
        cube =
            cube || label->property("symbol").toString() == QStringLiteral("cube.transparent.fill");
    EXPECT_TRUE(cube);

    // The application's own icon is fitted into 64 by 64 points.
    WelcomeStep own;
    auto* icon = own.findChild<QLabel*>(QStringLiteral("introIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(64, 64));

    // Without an image, the step shows a placeholder and names the missing file as given.
    ResolveSetupStep missing(QStringLiteral("Step 2: Confirm node chain"), QStringLiteral("d"),
                             std::nullopt, QStringLiteral("setuo_02.png"));
    EXPECT_TRUE(missing.findChild<QWidget*>(QStringLiteral("screenshotPlaceholder")));
    bool named = false;
    for (QLabel* label : missing.findChildren<QLabel*>())
        named = named || label->text() == QStringLiteral("Screenshot not found: setuo_02.png");
    EXPECT_TRUE(named);

    // A wide picture keeps its aspect within 500 by 240.
    QImage wide(2000, 400, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    // The picture is scaled to fit 500 by 240 with its aspect kept. For 2000 by 400 the smaller
    // factor wins, 500/2000 = 0.25 against 240/400 = 0.6, so it becomes 500 by 100.
    ResolveSetupStep shown(QStringLiteral("t"), QStringLiteral("d"), wide,
                           QStringLiteral("setuo_01.png"));
    auto* picture = shown.findChild<QLabel*>(QStringLiteral("screenshot"));
    ASSERT_TRUE(picture);
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so the check also holds on
    // high-density screens.
    EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(), QSize(500, 100));
}

} // namespace
} // namespace zv
