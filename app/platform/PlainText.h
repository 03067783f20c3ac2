#pragma once

#include "app/platform/ShortenedText.h"

#include <QString>

class QLabel;
class QWidget;

// Outside text (file names, folders, the colour application's labels and messages, a server's
// texts) shown as it stands: never as markup, never with a keyboard accelerator taken from an "&".
namespace zv {

// A label that shows its text as plain text.
QLabel* plainLabel(const QString& text = {}, QWidget* parent = nullptr);
// A tool tip that shows as the text stands: a text that Qt would take for markup is escaped. Like
// every text shown, it is cut in the middle to a limit before Qt lays it out (kLongestShownText
// unless given: a tip that shows what a longer text lost elsewhere takes a larger one), and a word
// too wide for the screen wraps wherever the tip's line ends, so the tip is never wider than the
// screen.
QString plainToolTip(const QString& text, qsizetype limit = kLongestShownText);
// A button, check box or menu text with each "&" doubled, so it is shown, not taken as an
// accelerator.
QString withLiteralAmpersands(const QString& text);

} // namespace zv
