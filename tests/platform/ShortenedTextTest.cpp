// Outside text cut to what a person reads: the start and the end kept, "…" in the middle, and
// never half of a character.

#include "app/platform/ShortenedText.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ShortenedText, KeepsTheStartAndTheEnd) {
    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units
    const struct {
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {QStringLiteral("Look.cube"), 9, QStringLiteral("Look.cube")},
        {QStringLiteral("Look.cube"), 100, QStringLiteral("Look.cube")},
        {QStringLiteral("Look_V017.cube"), 9, QStringLiteral("Look\u2026cube")},
        {QStringLiteral("abcdefgh"), 5, QStringLiteral("ab\u2026gh")},
        {QStringLiteral("abcdefgh"), 1, QStringLiteral("\u2026")},
        {QStringLiteral("abcdefgh"), 0, QString()},
        {QString(), 3, QString()},
        // A cut that would fall inside a character moves towards the middle.
        {QStringLiteral("a") + face + QStringLiteral("bcdef") + face + QStringLiteral("g"), 5,
         QStringLiteral("a\u2026g")},
        {face + face + face + face, 5, face + QStringLiteral("\u2026") + face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.limit));
        const QString shortened = shortenedInMiddle(c.text, c.limit);
        EXPECT_EQ(shortened, c.expected) << shortened.toStdString();
        EXPECT_LE(shortened.size(), std::max<qsizetype>(c.limit, 0));
    }
}

TEST(ShortenedText, OnlyWordsWiderThanTheLineAreElided) {
    const QFontMetrics metrics{QFont()};
    const QString longWord = QString(300, u'x') + QStringLiteral(".cube");
    const int width = metrics.horizontalAdvance(QString(40, u'x'));
    const QString shown = withLongWordsElided(QStringLiteral("Could not write ") + longWord +
                                                  QStringLiteral("\nat  once"),
                                              metrics, width);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Could not write x"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".cube\nat  once"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    const QString word = shown.section(u' ', 3, 3).section(u'\n', 0, 0);
    EXPECT_LE(metrics.horizontalAdvance(word), width) << word.toStdString();
    // What a line can break stays whole: short words, a path at its slashes, ideographs.
    for (const QString& wraps :
         {QStringLiteral("short words stay"),
          QStringLiteral("/mnt/post") + QStringLiteral("/Reel_07").repeated(30),
          QStringLiteral("\u4e2d\u6587").repeated(100)}) {
        EXPECT_EQ(withLongWordsElided(wraps, metrics, width), wraps) << wraps.toStdString();
    }
}

} // namespace
} // namespace zv
