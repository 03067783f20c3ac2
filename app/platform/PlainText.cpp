#include "app/platform/PlainText.h"

#include "app/platform/ShortenedText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

namespace zv {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text, qsizetype limit) {
    QString shown = shortenedInMiddle(text, limit);
    // Qt wraps a tip wider than its screen, but only between words: a word (a path without
    // blanks) gets break opportunities once it is wider than half the narrowest screen.
    int screenWidth = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const int width = screen->availableGeometry().width();
        screenWidth = screenWidth == 0 ? width : std::min(screenWidth, width);
    }
    if (screenWidth > 0)
        shown = withLongWordsBreakable(shown, QFontMetrics(QToolTip::font()), screenWidth / 2);
    // A tool tip has no format of its own: Qt guesses, so a text that looks like markup is
    // turned into markup that shows it unchanged.
    if (!Qt::mightBeRichText(shown))
        return shown;
    return Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal);
}

QString withLiteralAmpersands(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace zv
