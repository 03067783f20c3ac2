#pragma once

#include "app/windows/widgets/SystemSymbol.h"

#include <QString>

class QFont;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

// The few looks the tray panel repeats: caption text, secondary text, symbols as labels and
// borderless symbol buttons, tinted rounded boxes.
namespace zv::panelStyle {

// The caption font (smaller than the body), and the second, still smaller caption style.
QFont captionFont();
QFont smallCaptionFont();

// A label in the given font size and colour role.
QLabel* captionLabel(const QString& text, SymbolColor color = SymbolColor::secondary,
                     QWidget* parent = nullptr);
QLabel* secondaryLabel(const QString& text, QWidget* parent = nullptr);
void setTextColor(QWidget* widget, SymbolColor color);

// A system symbol drawn into a label of the given edge length.
QLabel* symbolLabel(const QString& symbol, SymbolColor color, int size, QWidget* parent = nullptr);
void setSymbol(QLabel* label, const QString& symbol, SymbolColor color, int size);

// A flat button showing only a symbol, with a tooltip.
QToolButton* symbolButton(const QString& symbol, const QString& toolTip, QWidget* parent = nullptr);

// A frameless scroll area around content that scrolls only up and down and shows the panel's
// background through it, for a part of the panel that may be taller than the screen leaves.
QScrollArea* verticalScrollArea(QWidget* content);

// A box with a background of the colour at 10 % opacity and rounded corners; its layout's margins
// are the padding.
void tintBox(QWidget* box, SymbolColor color, int padding);

} // namespace zv::panelStyle
