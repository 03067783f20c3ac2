#pragma once

#include "app/windows/widgets/ProminentButton.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>

class QScrollBar;

// The wizard's text styles, colours and small building blocks, so that every step draws a
// headline, a caption or a note box alike.
namespace zv {

enum class TextStyle { body, bodyMedium, headline, title2, title3, caption, captionBold, caption2 };
QFont wizardFont(TextStyle style);

// Fixed texts may carry inline Markdown (**bold**, `code`); this turns it into label rich text,
// everything else escaped.
QString inlineMarkdownHtml(const QString& text);

// A label in the given style; `colour` empty keeps the palette's text colour. Wrapping labels
// are centred and at most `maxWidth` wide (0: no limit).
struct LabelLook {
    LabelLook(TextStyle style_ = TextStyle::body, QColor colour_ = QColor(), int maxWidth_ = 0,
              bool wrap_ = true, bool centred_ = true, bool markdown_ = false)
        : style(style_), colour(colour_), maxWidth(maxWidth_), wrap(wrap_), centred(centred_),
          markdown(markdown_) {}
    TextStyle style;
    QColor colour;
    int maxWidth;
    bool wrap;
    bool centred;
    bool markdown;
};
QLabel* wizardLabel(const QString& text, const LabelLook& look, QWidget* parent = nullptr);
void setLabelColour(QLabel* label, const QColor& colour);

// A symbol of the table drawn at the point size of a font of that size.
QLabel* symbolLabel(const QString& name, int pointSize, const QColor& colour,
                    QWidget* parent = nullptr);
void setSymbol(QLabel* label, const QString& name, int pointSize, const QColor& colour);

// The colour of a role at an opacity, for backgrounds and outlines.
QColor withOpacity(QColor colour, double opacity);

// A frame filled with `background` and clipped to rounded corners, whatever its object name.
QFrame* roundedBox(const QColor& background, int radius, QWidget* parent = nullptr);

// Draws the scroll bar as a grey thumb on no groove. The default style's thumb is lighter than its
// groove, nearly the wizard's own light grey: the darker groove is what stands out, so the bar
// reads as if its thumb were at the other end.
void setThumbOnlyLook(QScrollBar* bar);

// `image` scaled to fit `bounds` with its aspect kept (never cropped or stretched), its corners
// rounded and, when `outline` is valid, outlined 1 point wide.
QPixmap fittedImage(const QImage& image, QSize bounds, int radius, const QColor& outline,
                    qreal devicePixelRatio);

} // namespace zv
