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

// The most characters, all lines together, of a message made of many lines (a list of findings,
// each name within its own limit) that a message box or a banner lays out: each line is cut on its
// own at kLongestShownText, and only a list of hundreds of lines at this length (some 700 findings
// of common names, 60 of names at their longest) loses its middle. Laying out more takes seconds.
inline constexpr qsizetype kLongestShownTextOfManyLines = 1 << 15;

// What withLongWordsBreakable puts after each character of a word too wide for a line: a
// zero-width space, which draws nothing and lets a line end there.
inline constexpr QChar kAddedBreak{u'\u200B'};

// At most limit characters (limit counts the "…"); a text that fits is returned as it is.
QString shortenedInMiddle(const QString& text, qsizetype limit);

// At most limit characters (limit counts the "…"), the end kept: for text whose last words tell
// what happened, such as a program's output that ends in the exception that stopped it. A text
// that fits is returned as it is.
QString shortenedAtStart(const QString& text, qsizetype limit);

// Each line cut on its own to lineLimit, then the whole to limit: a long line loses its own
// middle, never the lines around it.
QString eachLineShortened(const QString& text, qsizetype lineLimit, qsizetype limit);

// Each word that no line can break (a name without blanks, slashes or hyphens; ideographs and a
// path can wrap) wider than width, as the metrics draw it, given kAddedBreak after each of its
// characters, so a label wraps it wherever the line ends instead of cutting it. Words that fit or
// can wrap, and every blank and line break, stay as they are.
QString withLongWordsBreakable(const QString& text, const QFontMetrics& metrics, int width);

} // namespace zv
