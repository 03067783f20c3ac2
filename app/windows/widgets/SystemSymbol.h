#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The symbols the windows show ("cube.transparent", "gear", ...), each drawn by us as one SVG in
// resources/symbols/ and tinted at run time, so a view names a symbol and a colour and never a file.
namespace zv {

// The colours the windows name by role.
enum class SymbolColor { primary, secondary, accent, green, red, orange, grey };
QColor symbolColor(SymbolColor role);

// Every symbol name the table knows, in the table's order.
QStringList systemSymbolNames();

// The resource path of a symbol's SVG; empty for a name the table does not know.
QString systemSymbolPath(const QString& name);

// The symbol drawn at the given size in one colour (its shapes filled with the tint, transparency
// kept). A name the table does not know gives a null pixmap.
QPixmap systemSymbolPixmap(const QString& name, QSize size, const QColor& tint);

// The symbol as an icon in one colour, drawn at the sizes widgets ask for.
QIcon systemSymbol(const QString& name, const QColor& tint);
QIcon systemSymbol(const QString& name, SymbolColor role = SymbolColor::primary);

} // namespace zv
