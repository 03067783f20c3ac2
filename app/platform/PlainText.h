#pragma once

#include <QString>

class QLabel;
class QWidget;

// Outside text (file names, folders, the colour application's labels and messages, a server's
// texts) shown as it stands: never as markup, never with a keyboard accelerator taken from an "&".
namespace zv {

// A label that shows its text as plain text.
QLabel* plainLabel(const QString& text = {}, QWidget* parent = nullptr);
// A tool tip that shows as the text stands: a text that Qt would take for markup is escaped. Like
// every text shown, it is cut in the middle to kLongestShownText before Qt lays it out, and a word
// too wide for the screen wraps wherever the tip's line ends, so the tip is never wider than the
// screen.
QString plainToolTip(const QString& text);
// A button, check box or menu text with each "&" doubled, so it is shown, not taken as an
// accelerator.
QString withLiteralAmpersands(const QString& text);

} // namespace zv
