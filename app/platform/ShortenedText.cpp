#include "app/platform/ShortenedText.h"

#include <QFontMetrics>
#include <QStringList>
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

QString shortenedAtStart(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    if (limit <= 0)
        return {};
    return kEllipsis + text.mid(tailStart(text, text.size() - (limit - 1)));
}

QString eachLineShortened(const QString& text, qsizetype lineLimit, qsizetype limit) {
    // A text of a megabyte is cut whole first, so splitting it into lines costs no more than the
    // limit.
    const QStringList lines = shortenedInMiddle(text, limit + limit / 2).split(u'\n');
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown.append(shortenedInMiddle(line, lineLimit));
    return shortenedInMiddle(shown.join(u'\n'), limit);
}

QString withLongWordsBreakable(const QString& text, const QFontMetrics& metrics, int width) {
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
        if (metrics.horizontalAdvance(word) <= width) {
            shown += word;
        } else {
            // Between characters as a person sees them: never inside a pair of units or before
            // a combining mark.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
            qsizetype start = 0;
            for (qsizetype next = characters.toNextBoundary(); next > 0;
                 next = characters.toNextBoundary()) {
                shown += QStringView(word).mid(start, next - start);
                if (next < word.size())
                    shown += kAddedBreak;
                start = next;
            }
        }
        shown += QStringView(text).mid(end, to - end);
        from = to;
    }
    return shown;
}

} // namespace zv
