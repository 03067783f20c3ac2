/*
 * Builds the tray panel's repeated looks from the application font and the SymbolColor palette.
 * Fonts are scaled down from QApplication::font(), labels are recoloured through their palette,
 * symbols are rendered to pixmaps at the screen's pixel ratio, and tinted boxes are drawn by a
 * style sheet. Each helper sets up one widget and keeps no state.
 */
#include "app/shell/PanelStyle.h"

#include "app/platform/PlainText.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QScrollArea>
#include <QToolButton>

namespace zv::panelStyle {

QFont captionFont() {
    QFont font = QApplication::font();
    // The factor scales whatever point size the application font has: a 13 pt body gives an 11.05
    // pt caption here and a 10.14 pt small caption below.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

QFont smallCaptionFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.78);
    return font;
}

void setTextColor(QWidget* widget, SymbolColor color) {
    QPalette palette = widget->palette();
    // Both roles are set because labels paint with WindowText while text-entry widgets paint with
    // Text.
    palette.setColor(QPalette::WindowText, symbolColor(color));
    palette.setColor(QPalette::Text, symbolColor(color));
    widget->setPalette(palette);
}

QLabel* captionLabel(const QString& text, SymbolColor color, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(captionFont());
    setTextColor(label, color);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    setTextColor(label, SymbolColor::secondary);
    return label;
}

void setSymbol(QLabel* label, const QString& symbol, SymbolColor color, int size) {
    const qreal ratio = label->devicePixelRatioF();
    // The pixmap is drawn at size times the device pixel ratio and then tagged with that ratio, so
    // on a 2x screen a 16 px symbol is rendered at 32 px and still lays out at 16.
    QPixmap pixmap = systemSymbolPixmap(symbol, QSize(size, size) * ratio, symbolColor(color));
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
}

QLabel* symbolLabel(const QString& symbol, SymbolColor color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    setSymbol(label, symbol, color, size);
    return label;
}

QToolButton* symbolButton(const QString& symbol, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(systemSymbol(symbol, SymbolColor::primary));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QScrollArea* verticalScrollArea(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    content->setAutoFillBackground(false);
    return area;
}

void tintBox(QWidget* box, SymbolColor color, int padding) {
    const QColor tint = symbolColor(color);
    box->setObjectName(QStringLiteral("tintBox"));
    // The object name limits the rule to this box, so child widgets keep their own background;
    // WA_StyledBackground lets a plain QWidget paint a style-sheet background at all.
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#tintBox { background-color: rgba(%1, %2, %3, 10%); "
                                      "border-radius: 6px; }")
                           .arg(tint.red())
                           .arg(tint.green())
                           .arg(tint.blue()));
    if (box->layout())
        box->layout()->setContentsMargins(padding, padding, padding, padding);
}

} // namespace zv::panelStyle
