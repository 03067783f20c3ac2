// A preset's row in the list box: one line whatever the name holds, cut at its end so the
// "Active" badge beside it stays in view.
#include "app/windows/settings/PresetList.h"
#include "app/windows/settings/PresetListBox.h"
#include "app/windows/settings/PresetRowWidget.h"

#include <QLabel>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace zv {
namespace {

// presetRowText turns each line break or control character into one blank, so a carriage return
// and line feed give two blanks. Unicode line and paragraph separators and U+0085 count as line
// breaks, while accented and CJK letters stay as typed.
TEST(PresetRowTest, LineBreaksAndControlCharactersShowAsBlanks) {
    struct Case {
        QString name;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("Plain *name* _as typed_"), QStringLiteral("Plain *name* _as typed_")},
        {QStringLiteral("Two\nlines"), QStringLiteral("Two lines")},
        {QStringLiteral("Win\r\nbreak"), QStringLiteral("Win  break")},
        {QStringLiteral("Tab\there"), QStringLiteral("Tab here")},
        {QStringLiteral("Bell\aand\x1b"
                        "esc"),
         QStringLiteral("Bell and esc")},
        {QStringLiteral("Unicode\u2028line\u2029para\u0085next"),
         QStringLiteral("Unicode line para next")},
        {QStringLiteral("Caf\u00e9 \u65e5\u672c"), QStringLiteral("Caf\u00e9 \u65e5\u672c")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(presetRowText(c.name), c.shown) << c.name.toStdString();
}

// In a 620 px wide box, a name of over 110 characters has to be cut with an ellipsis (U+2026), and
// the badge must still lie inside both its row and the viewport.
TEST(PresetRowTest, ALongNameIsCutAndTheBadgeStaysInView) {
    PresetListBox box;
    box.resize(620, 100);
    const QString longName = QString(QStringLiteral("Very long preset name ")).repeated(5);
    ASSERT_GE(longName.size(), 110);
    box.setRows({{QUuid::createUuid(), longName, true, true},
                 {QUuid::createUuid(), QStringLiteral("Short\nname"), false, false}});
    box.show();
    // Geometry is settled only once the window is exposed, so the position checks wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QList<PresetRowWidget*> rows = box.rowWidgets();
    ASSERT_EQ(rows.size(), 2);

    PresetRowWidget* active = rows[0];
    EXPECT_TRUE(active->badgeShown());
    const QRect badge(active->badge()->mapTo(active, QPoint(0, 0)), active->badge()->size());
    EXPECT_TRUE(active->rect().contains(badge)) << "badge outside its row";
    // The badge rectangle is mapped into viewport coordinates, so a badge scrolled or pushed past
    // the visible width fails here.
    EXPECT_TRUE(box.viewport()->rect().contains(
        QRect(active->badge()->mapTo(box.viewport(), QPoint(0, 0)), badge.size())))
        << "badge out of view";
    EXPECT_TRUE(active->shownName().endsWith(QChar(0x2026))) << active->shownName().toStdString();
    EXPECT_LT(active->shownName().size(), longName.size());

    EXPECT_EQ(rows[1]->shownName(), QStringLiteral("Short name"));
    // A height under two line spacings shows the name was not wrapped onto a second line.
    EXPECT_LT(rows[1]->height(), 2 * rows[1]->fontMetrics().lineSpacing()) << "one line per row";
}

} // namespace
} // namespace zv
