// Tool tips of outside text as Qt shows them: never markup, never wider than the screen, and never
// more text laid out than a person reads.

#include "app/platform/PlainText.h"

#include "app/platform/ShortenedText.h"
#include "tests/shell/ToolTipAsShown.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Removed from the read text before comparing, so break points added to the tip are not counted as
// characters.
const QChar kZeroWidthSpace(0x200B);

// The tip Qt shows for the text, once it is on screen.
QLabel* shownTip(const QString& tip) {
    // The tip label is found among the top-level widgets by its class name. If several visible
    // ones match, the last one wins.
    QToolTip::showText(QGuiApplication::primaryScreen()->availableGeometry().center(), tip);
    QLabel* label = nullptr;
    // qWaitFor keeps the event loop running until the lambda holds or its default timeout passes.
    // A tip that never appears gives null.
    const bool shown = QTest::qWaitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible())
                label = qobject_cast<QLabel*>(window);
        }
        return label != nullptr;
    });
    return shown ? label : nullptr;
}

TEST(PlainToolTip, ShowsTheTextAsItStandsNoWiderThanTheScreen) {
    // 1 << 20 is 1,048,576 characters.
    const QString megabyte(1 << 20, u'x');
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"a path of 4,000 characters without a break",
         QStringLiteral("/mnt/") + QString(4000, u'p') + QStringLiteral(".cube")},
        {"a word of a megabyte", QStringLiteral("Start") + megabyte + QStringLiteral("End")},
        {"markup of a megabyte",
         QStringLiteral("<b>Start</b> ") + megabyte + QStringLiteral(" <img src=\"x.png\">End")},
        {"words", QStringLiteral("Could not write <i>Grade</i> & Look.cube")},
    };
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tip = plainToolTip(c.text);
        // Whatever the input, the read text stays within kLongestShownText and keeps the first and
        // last 12 characters. Only text already within the limit must come back whole.
        const QString read = test::toolTipAsShown(tip).remove(kZeroWidthSpace);
        EXPECT_LE(read.size(), kLongestShownText);
        EXPECT_EQ(read.left(12), c.text.left(12));
        EXPECT_EQ(read.right(12), c.text.right(12));
        if (c.text.size() <= kLongestShownText) {
            EXPECT_EQ(read, c.text);
        }

        const QLabel* shown = shownTip(tip);
        ASSERT_TRUE(shown) << "no tip on screen";
        // Checked against the full screen width, not the available area used to place the tip.
        EXPECT_LE(shown->width(), screenWidth);
        // Hiding the tip makes the next case's search start without this label still visible.
        QToolTip::hideText();
    }
}

} // namespace
} // namespace zv
