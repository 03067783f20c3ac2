#include "app/platform/ShortenedText.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

namespace zv {

namespace {

const QChar kEllipsis(0x2026);

// Moves a cut off the second unit of a surrogate pair, towards the text's middle.
qsizetype headEnd(const QString& text, qsizetype end) {
    return end > 0 && text[end - 1].isHighSurrogate() ? end - 1 : end;
}
qsizetype tailStart(const QString& text, qsizetype start) {
    return start < text.size() && text[start].isLowSurrogate() ? start + 1 : start;
}

} // namespace

QString shortenedInMiddle(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    if (limit <= 0)
        return {};
    const qsizetype kept = limit - 1;
    const qsizetype head = headEnd(text, (kept + 1) / 2);
    const qsizetype tail = tailStart(text, text.size() - kept / 2);
    return text.left(head) + kEllipsis + text.mid(tail);
}

QString withLongWordsElided(const QString& text, const QFontMetrics& metrics, int width) {
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    QString shown;
    shown.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = lines.toNextBoundary();
        if (to < 0)
            to = text.size();
        qsizetype end = to;
        while (end > from && text[end - 1].isSpace())
            --end;
        const QString word = text.mid(from, end - from);
        shown += metrics.horizontalAdvance(word) > width
                     ? metrics.elidedText(word, Qt::ElideMiddle, width)
                     : word;
        shown += text.mid(end, to - end);
        from = to;
    }
    return shown;
}

} // namespace zv
