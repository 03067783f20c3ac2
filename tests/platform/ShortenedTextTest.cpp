// Outside text cut to what a person reads: the start and the end kept, "…" in the middle, and
// never half of a character.

#include "app/platform/ShortenedText.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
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

// Text whose last words tell what happened keeps its end, never half of a character.
TEST(ShortenedText, KeepsTheEndWhenAskedTo) {
    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units
    const struct {
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        {QStringLiteral("abcdefgh"), 8, QStringLiteral("abcdefgh")},
        {QStringLiteral("abcdefgh"), 4, QStringLiteral("\u2026fgh")},
        {QStringLiteral("abcdefgh"), 1, QStringLiteral("\u2026")},
        {QStringLiteral("abcdefgh"), 0, QString()},
        {QStringLiteral("abc") + face + QStringLiteral("de"), 4, QStringLiteral("\u2026de")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(c.limit));
        EXPECT_EQ(shortenedAtStart(c.text, c.limit), c.expected);
    }
}

// A list of findings loses no line to one long line: each line is cut on its own, and only the
// whole past its own limit loses its middle.
TEST(ShortenedText, EachLineIsCutOnItsOwn) {
    const QString longLine = QStringLiteral("Start") + QString(5000, u'x') + QStringLiteral("End");
    const struct {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"short lines stay", QStringLiteral("a\nbb\n\nccc"), QStringLiteral("a\nbb\n\nccc")},
        {"a long line between short ones",
         QStringLiteral("first\n") + longLine + QStringLiteral("\nlast"),
         QStringLiteral("first\nStartxx\u2026xxxEnd\nlast")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eachLineShortened(c.text, 14, 80), c.expected)
            << eachLineShortened(c.text, 14, 80).toStdString();
    }
    const QString many = eachLineShortened(QStringLiteral("line\n").repeated(300), 14, 80);
    EXPECT_LE(many.size(), 80);
    EXPECT_TRUE(many.startsWith(QStringLiteral("line\nline\n"))) << many.toStdString();
    EXPECT_TRUE(many.endsWith(QStringLiteral("\nline\n"))) << many.toStdString();
}

TEST(ShortenedText, OnlyWordsWiderThanTheLineGetBreaks) {
    const QChar zeroWidthSpace(0x200B);
    const QFontMetrics metrics{QFont()};
    const QString longWord = QString(300, u'x') + QStringLiteral(".cube");
    const int width = metrics.horizontalAdvance(QString(40, u'x'));
    const QString text =
        QStringLiteral("Could not write ") + longWord + QStringLiteral("\nat  once");
    const QString shown = withLongWordsBreakable(text, metrics, width);
    EXPECT_EQ(QString(shown).remove(zeroWidthSpace), text);
    EXPECT_FALSE(shown.contains(QChar(0x2026)));
    // A break after each character of the long word, and nowhere else.
    EXPECT_EQ(shown.count(zeroWidthSpace), longWord.size() - 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Could not write x") + zeroWidthSpace));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("e\nat  once")));
    // A character of two units, or one with a combining mark, is never split.
    const QString letters = QStringLiteral("\U0001D400e\u0301").repeated(100);
    const QString brokenLetters = withLongWordsBreakable(letters, metrics, width);
    EXPECT_EQ(brokenLetters.count(zeroWidthSpace), 199);
    for (const QString& piece : brokenLetters.split(zeroWidthSpace))
        EXPECT_TRUE(piece == QStringLiteral("\U0001D400") || piece == QStringLiteral("e\u0301"))
            << piece.toStdString();
    // What a line can break stays as it is: short words, a path at its slashes, ideographs.
    for (const QString& wraps :
         {QStringLiteral("short words stay"),
          QStringLiteral("/mnt/post") + QStringLiteral("/Reel_07").repeated(30),
          QStringLiteral("\u4e2d\u6587").repeated(100)}) {
        EXPECT_EQ(withLongWordsBreakable(wraps, metrics, width), wraps) << wraps.toStdString();
    }
}

} // namespace
} // namespace zv
