#include "app/platform/ShortenedText.h"

#include <QFontMetrics>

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
    QString shown;
    shown.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        const bool blank = text[start].isSpace();
        while (end < text.size() && text[end].isSpace() == blank)
            ++end;
        const QString run = text.mid(start, end - start);
        shown += !blank && metrics.horizontalAdvance(run) > width
                     ? metrics.elidedText(run, Qt::ElideMiddle, width)
                     : run;
        start = end;
    }
    return shown;
}

} // namespace zv
