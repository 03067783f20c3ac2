// The wizard's tinted boxes as a user sees them: each draws its fill, whatever the step names it,
// and the install lines of the Python box sit closer together than the box's other lines.

#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/PrerequisitesStep.h"
#include "app/windows/setup/ResolveSetupStep.h"
#include "app/windows/setup/SetupWizardView.h"
#include "app/windows/widgets/SystemSymbol.h"
#include "tests/windows/WizardTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace zv {
namespace {

// The box's tint laid over the window's grey, as the screen shows it.
QColor over(const QColor& tint, const QColor& window) {
    // Each channel is tint times alpha plus window times one minus alpha, rounded: red 255 at
    // alpha 0.08 over a window channel of 236 gives qRound(20.4 + 217.12) = 238.
    const double a = tint.alphaF();
    const auto mix = [a](int top, int below) {
        return qRound(top * a + below * (1 - a));
    };
    return QColor(mix(tint.red(), window.red()), mix(tint.green(), window.green()),
                  mix(tint.blue(), window.blue()));
}

// A pixel just inside the box's padding, half-way down, in a picture of the whole window,
// scrolled to show the box.
QColor pixelInside(QWidget* window, QWidget* box) {
    // Lets pending layout settle so the scroll areas know the box's geometry before scrolling to
    // it.
    QApplication::processEvents();
    // Every enclosing scroll area is scrolled, innermost first, in case the box sits inside nested
    // ones.
    for (QWidget* up = box->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            scroll->ensureWidgetVisible(box, 0, 0);
    }
    // A second pass lets the scrolling take effect before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    // Four pixels in from the left edge keeps the sample inside the padding, away from any child;
    // the point is mapped into window coordinates.
    const QPoint inside = box->mapTo(window, QPoint(4, box->height() / 2));
    // The grab holds device pixels, so the logical point is scaled: (10, 20) at ratio 2 reads
    // pixel (20, 40).
    return shot.pixelColor(inside * shot.devicePixelRatio());
}

void expectTinted(QWidget* window, QWidget* box, const QColor& tint, const char* what) {
    ASSERT_TRUE(box) << what;
    ASSERT_TRUE(box->isVisibleTo(window)) << what;
    const QColor grey = window->palette().color(QPalette::Window);
    const QColor seen = pixelInside(window, box);
    const QColor wanted = over(tint, grey);
    // At alpha 0.08 the wanted colour can lie within 2 of the grey, as 238 does of 236, so the
    // tolerance below could pass an unfilled box; this check rules that out.
    EXPECT_NE(seen.rgb(), grey.rgb()) << what << ": the box shows the window's grey";
    // Up to 2 per channel allows for rounding in the blend.
    EXPECT_LE(std::abs(seen.red() - wanted.red()), 2) << what;
    EXPECT_LE(std::abs(seen.green() - wanted.green()), 2) << what;
    EXPECT_LE(std::abs(seen.blue() - wanted.blue()), 2) << what;
}

// The named symbol colour with its alpha set, so 0.08 gives an eight percent opaque fill.
QColor tint(SymbolColor colour, double opacity) {
    QColor c = symbolColor(colour);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Checks on a machine without Python or the colour application: Python fails.
QAbstractButton* nextButton(QWidget* wizard) {
    // Returns the first visible button labelled Next, or null when there is none.
    for (auto* button : wizard->findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Next") && button->isVisibleTo(wizard))
            return button;
    }
    return nullptr;
}

class WizardBoxesLookTest : public testing::Test {
protected:
    test::WizardServices fixture;
};

TEST_F(WizardBoxesLookTest, EveryTintedBoxDrawsItsFill) {
    // The checks run over a machine with neither Python nor the colour application, so the Python
    // box is expected to appear.
    SetupWizardView wizard(fixture.services(), fixture.checksOnEmptyMachine());
    wizard.show();
    nextButton(&wizard)->click();
    ASSERT_EQ(wizard.currentStep(), 1);
    auto* pythonBox = wizard.findChild<QWidget*>(QStringLiteral("pythonNotFoundBox"));
    ASSERT_TRUE(pythonBox);
    // Waits up to 20 seconds for the checks to finish and reveal the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pythonBox->isVisibleTo(&wizard); }, 20000))
        << "the checks on an empty machine end with Python not found";
    expectTinted(&wizard, pythonBox, tint(SymbolColor::red, 0.08), "Python 3 Not Found");

    // The compatibility box needs the colour application's library; it is the same note, shown.
    PrerequisitesState idle(linuxPlatformPaths());
    // A second, separate step built over paths that are not emptied, so its compatibility box is
    // sampled on its own.
    PrerequisitesStep step(idle, fixture.panels);
    auto* compatibility = step.findChild<QWidget*>(QStringLiteral("compatibilityBox"));
    ASSERT_TRUE(compatibility);
    // The box is shown by hand so its fill can be sampled without any check revealing it.
    compatibility->show();
    step.show();
    expectTinted(&step, compatibility, tint(SymbolColor::red, 0.08),
                 "Python / Resolve Compatibility Issue");

    // No screenshot is passed, and the test expects the step to show its placeholder box instead.
    ResolveSetupStep missing(QStringLiteral("Step 1: Add the HALD generator node"),
                             QStringLiteral("d"), std::nullopt, QStringLiteral("setuo_01.png"));
    missing.show();
    expectTinted(&missing, missing.findChild<QWidget*>(QStringLiteral("screenshotPlaceholder")),
                 tint(SymbolColor::secondary, 0.08), "screenshot placeholder");

    // Steps forward until index 7, where the menu-bar mock is expected.
    while (wizard.currentStep() < 7)
        nextButton(&wizard)->click();
    expectTinted(&wizard, wizard.findChild<QWidget*>(QStringLiteral("menuBarIconCallout")),
                 tint(SymbolColor::secondary, 0.08), "menu-bar mock");
}

TEST_F(WizardBoxesLookTest, ThePythonInstallLinesAreFourPointsApart) {
    PrerequisitesState idle(linuxPlatformPaths());
    PrerequisitesStep step(idle, fixture.panels);
    auto* box = step.findChild<QWidget*>(QStringLiteral("pythonNotFoundBox"));
    ASSERT_TRUE(box);
    box->show();
    step.show();
    QApplication::processEvents();
    QList<QLabel*> lines;
    // Searching once per prefix puts the labels in number order, whatever their order among the
    // box's children.
    for (const QString& start :
         {QStringLiteral("1. "), QStringLiteral("2. "), QStringLiteral("3. ")}) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().startsWith(start))
                lines.append(label);
        }
    }
    // Exactly one label per number; a repeated prefix would give more than three.
    ASSERT_EQ(lines.size(), 3);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The bottom edge of the line above and the top edge of the line below, both in box
        // coordinates; a bottom at 40 and a top at 44 give the wanted 4.
        const int above = lines[i - 1]->mapTo(box, QPoint(0, lines[i - 1]->height())).y();
        const int below = lines[i]->mapTo(box, QPoint(0, 0)).y();
        EXPECT_EQ(below - above, 4) << "between install lines " << i << " and " << i + 1;
    }
}

} // namespace
} // namespace zv
