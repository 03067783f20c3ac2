#pragma once

#include <QString>

class QFontMetrics;

// Outside text can be as long as a scene holds (a node label of a megabyte): what the interface
// lays out is cut to a size a person reads, the start and the end kept, "…" where the middle was.
// A character made of two UTF-16 units is never split.
namespace zv {

// The most characters of one message the interface lays out (a message box's text, a banner):
// more than a screen shows.
inline constexpr qsizetype kLongestShownText = 2000;

// At most limit characters (limit counts the "…"); a text that fits is returned as it is.
QString shortenedInMiddle(const QString& text, qsizetype limit);

// Each word that no line can break (a name without blanks, slashes or hyphens; ideographs and a
// path can wrap) wider than width, as the metrics draw it, cut in the middle to fit it. Words that
// fit or can wrap, and every blank and line break, stay as they are.
QString withLongWordsElided(const QString& text, const QFontMetrics& metrics, int width);

} // namespace zv
