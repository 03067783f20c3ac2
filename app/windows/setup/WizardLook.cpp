/*
 * Builds the wizard's shared looks: fonts scaled from the application font, labels set up from a
 * LabelLook, symbol pixmaps, painted rounded fills, a thumb-only scroll bar and images fitted into
 * bounds. wizardLabel chains wizardFont, inlineMarkdownHtml and setLabelColour onto a
 * WrappingLabel. symbolLabel hands a centred label to setSymbol, which can also redraw an existing
 * label.
 */
#include "app/windows/setup/WizardLook.h"

#include "app/windows/widgets/SystemSymbol.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>

namespace zv {

namespace {

// The step area is 560 points less its padding and scroll bar.
constexpr int kWidestLine = 480;

// A wrapping label never wider than its maximum asks for the height its text takes at that
// width: a layout that measures it at the column's full width would cut off its last lines.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Example: a label capped at 300 inside a 480-wide column answers the height of its text
    // wrapped at 300, the width it is actually drawn at.
    int heightForWidth(int width) const override {
        return QLabel::heightForWidth(std::min(width, maximumWidth()));
    }
};

// Paints its own fill: a style sheet keyed to an object name would stop applying the moment a
// caller names the box.
class RoundedBox : public QFrame {
public:
    RoundedBox(const QColor& background, int radius, QWidget* parent)
        : QFrame(parent), m_background(background), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        // The painter ends before QFrame::paintEvent opens its own painter on the same widget. The
        // fill goes down first, so any frame line is drawn over it.
        painter.end();
        QFrame::paintEvent(event);
    }

private:
    QColor m_background;
    int m_radius;
};

} // namespace

QFont wizardFont(TextStyle style) {
    QFont font = QApplication::font();
    // A font sized in pixels reports a point size of -1, so 10 points stands in as the base. With
    // that base, title2 gets 10 × 1.5 = 15 points and caption gets 8.5.
    const qreal base = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    switch (style) {
    case TextStyle::body:
        break;
    case TextStyle::bodyMedium:
        font.setWeight(QFont::Medium);
        break;
    case TextStyle::headline:
        font.setWeight(QFont::DemiBold);
        break;
    case TextStyle::title2:
        font.setPointSizeF(base * 1.5);
        break;
    case TextStyle::title3:
        font.setPointSizeF(base * 1.3);
        break;
    case TextStyle::caption:
        font.setPointSizeF(base * 0.85);
        break;
    case TextStyle::captionBold:
        font.setPointSizeF(base * 0.85);
        font.setBold(true);
        break;
    case TextStyle::caption2:
        font.setPointSizeF(base * 0.78);
        break;
    }
    return font;
}

QString inlineMarkdownHtml(const QString& text) {
    // Escaping first makes any <, > or & show as written while leaving the ** and ` markers
    // intact. The lazy match pairs each marker with the nearest closing one, so **a** and **b**
    // gives two bold runs.
    QString html = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    static const QRegularExpression code(QStringLiteral("`(.+?)`"));
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    html.replace(code, QStringLiteral("<code>\\1</code>"));
    return html;
}

void setLabelColour(QLabel* label, const QColor& colour) {
    if (colour.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    else
        label->setStyleSheet(QString());
}

QLabel* wizardLabel(const QString& text, const LabelLook& look, QWidget* parent) {
    auto* label = new WrappingLabel(parent);
    if (look.markdown) {
        label->setTextFormat(Qt::RichText);
        label->setText(inlineMarkdownHtml(text));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
    label->setFont(wizardFont(look.style));
    label->setWordWrap(look.wrap);
    // Wrapping and centred fixes the width at maxWidth capped to 480: 460 stays 460, 600 becomes
    // 480, and 0 gives 480. Any other look only caps the width, and only when maxWidth is
    // positive.
    if (look.centred)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // A wrapping label that is centred in its column would shrink to its shortest line; it takes
    // its whole width instead, within what the step area leaves beside its padding.
    if (look.wrap && look.centred)
        label->setFixedWidth(look.maxWidth > 0 ? std::min(look.maxWidth, kWidestLine)
                                               : kWidestLine);
    else if (look.maxWidth > 0)
        label->setMaximumWidth(look.maxWidth);
    setLabelColour(label, look.colour);
    return label;
}

void setSymbol(QLabel* label, const QString& name, int pointSize, const QColor& colour) {
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    // The symbol square is one line height of a font at pointSize, and its pixel side is that
    // height times the label's ratio. Tagging the pixmap with the ratio draws it back at the
    // logical side.
    const int side = QFontMetrics(font).height();
    const qreal ratio = label->devicePixelRatioF();
    QPixmap pixmap = systemSymbolPixmap(name, QSize(side, side) * ratio, colour);
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setProperty("symbol", name);
    label->setProperty("symbolColour", colour);
}

QLabel* symbolLabel(const QString& name, int pointSize, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    setSymbol(label, name, pointSize, colour);
    return label;
}

QColor withOpacity(QColor colour, double opacity) {
    // setAlphaF replaces the alpha rather than multiplying it, so an already translucent colour
    // ends at exactly the given opacity.
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QFrame* roundedBox(const QColor& background, int radius, QWidget* parent) {
    return new RoundedBox(background, radius, parent);
}

void setThumbOnlyLook(QScrollBar* bar) {
    // The thumb is the secondary colour at 55%, and 80% while hovered or pressed. Zero-height
    // arrow buttons and empty page areas leave only the thumb in a transparent 12-pixel bar.
    const QColor thumb = withOpacity(symbolColor(SymbolColor::secondary), 0.55);
    const QColor held = withOpacity(symbolColor(SymbolColor::secondary), 0.8);
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; border: none; width: 12px;"
                       " margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 30px; margin: 2px 3px; }"
                       "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed {"
                       " background: %2; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0;"
                       " border: none; background: none; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                       " background: none; }")
            .arg(thumb.name(QColor::HexArgb), held.name(QColor::HexArgb)));
}

QPixmap fittedImage(const QImage& image, QSize bounds, int radius, const QColor& outline,
                    qreal devicePixelRatio) {
    // A 1600×900 image in 64×64 bounds becomes 64×36, and at ratio 2 the pixmap holds 128×72
    // pixels. The transparent fill leaves the corners cut by the clip empty.
    const QSize fitted = image.size().scaled(bounds, Qt::KeepAspectRatio);
    QPixmap pixmap(fitted * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(QPointF(0, 0), QSizeF(fitted));
    QPainterPath rounded;
    // The path is inset half a point so a 1-point outline stroked on it stays inside the pixmap.
    // It clips only when radius is above zero, and it is stroked whenever an outline colour is
    // valid.
    rounded.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (radius > 0)
        painter.setClipPath(rounded);
    painter.drawImage(area, image);
    if (outline.isValid()) {
        painter.setClipping(false);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(rounded);
    }
    return pixmap;
}

} // namespace zv
