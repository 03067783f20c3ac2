/*
 * Maps symbol names to SVG resources through one constant table and draws them tinted at any size.
 * systemSymbolPath finds a name's file by walking kSymbols. systemSymbolPixmap renders that SVG,
 * centred with its aspect kept, into a transparent pixmap, then paints the tint over only the
 * pixels the SVG covered. systemSymbol wraps a name and colour in TintedSymbolEngine, so each size
 * an icon is asked for renders afresh through systemSymbolPixmap. symbolColor turns a role into a
 * colour, reading the application palette for primary and secondary at the moment it is called.
 */
#include "app/windows/widgets/SystemSymbol.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <array>
#include <utility>

namespace zv {

namespace {

// Symbol name -> file under resources/symbols/. One table, so a symbol can never be drawn from
// two different files.
constexpr std::array<std::pair<const char*, const char*>, 31> kSymbols{{
    {"arrow.counterclockwise", "arrow.counterclockwise.svg"},
    {"arrow.triangle.2.circlepath", "arrow.triangle.2.circlepath.svg"},
    {"camera.fill", "camera.fill.svg"},
    {"checkmark.circle.fill", "checkmark.circle.fill.svg"},
    {"checkmark.seal.fill", "checkmark.seal.fill.svg"},
    {"circle.fill", "circle.fill.svg"},
    {"cube", "cube.svg"},
    {"cube.transparent", "cube.transparent.svg"},
    {"cube.transparent.fill", "cube.transparent.fill.svg"},
    {"exclamationmark.circle.fill", "exclamationmark.circle.fill.svg"},
    {"exclamationmark.triangle", "exclamationmark.triangle.svg"},
    {"exclamationmark.triangle.fill", "exclamationmark.triangle.fill.svg"},
    {"folder", "folder.svg"},
    {"folder.fill", "folder.fill.svg"},
    {"gear", "gear.svg"},
    {"gearshape", "gearshape.svg"},
    {"info.circle", "info.circle.svg"},
    {"keyboard", "keyboard.svg"},
    {"list.bullet", "list.bullet.svg"},
    {"menubar.rectangle", "menubar.rectangle.svg"},
    {"minus", "minus.svg"},
    {"minus.circle.fill", "minus.circle.fill.svg"},
    {"photo", "photo.svg"},
    {"plus", "plus.svg"},
    {"point.3.connected.trianglepath.dotted", "point.3.connected.trianglepath.dotted.svg"},
    {"puzzlepiece.extension", "puzzlepiece.extension.svg"},
    {"puzzlepiece.extension.fill", "puzzlepiece.extension.fill.svg"},
    {"square.and.arrow.down", "square.and.arrow.down.svg"},
    {"square.and.arrow.up", "square.and.arrow.up.svg"},
    {"stethoscope", "stethoscope.svg"},
    {"xmark.circle.fill", "xmark.circle.fill.svg"},
}};

// Draws the SVG anew for every size and mode a widget asks for, so the symbol stays sharp.
class TintedSymbolEngine : public QIconEngine {
public:
    TintedSymbolEngine(QString name, QColor tint) : m_name(std::move(name)), m_tint(tint) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The rect is in device-independent units, so it is scaled by the device's pixel ratio: a
        // 16×16 rect on a ratio-2 screen renders 32×32, which drawPixmap fits back into the rect.
        // The state is ignored, so on and off draw alike.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(),
                                         mode, QIcon::Off));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QColor tint = m_tint;
        if (mode == QIcon::Disabled) {
            // Disabled icons keep the hue at 35% of the tint's opacity: an opaque tint becomes
            // alpha 0.35.
            tint.setAlphaF(tint.alphaF() * 0.35f);
        }
        return systemSymbolPixmap(m_name, size, tint);
    }

    // QIcon copies its engine through this, so both fields must be carried over.
    QIconEngine* clone() const override { return new TintedSymbolEngine(m_name, m_tint); }

private:
    QString m_name;
    QColor m_tint;
};

} // namespace

QColor symbolColor(SymbolColor role) {
    switch (role) {
    case SymbolColor::primary:
        return QApplication::palette().color(QPalette::WindowText);
    case SymbolColor::secondary:
        return QApplication::palette().color(QPalette::PlaceholderText);
    case SymbolColor::accent:
        return QColor(0x0a, 0x84, 0xff);
    case SymbolColor::green:
        return QColor(0x34, 0xc7, 0x59);
    case SymbolColor::red:
        return QColor(0xff, 0x3b, 0x30);
    case SymbolColor::orange:
        return QColor(0xff, 0x95, 0x00);
    case SymbolColor::grey:
        return QColor(0x8e, 0x8e, 0x93);
    }
    // Reached only for a value outside the enumerators; it gives an invalid QColor.
    return {};
}

QStringList systemSymbolNames() {
    QStringList names;
    for (const auto& [name, file] : kSymbols) {
        names << QString::fromLatin1(name);
    }
    return names;
}

QString systemSymbolPath(const QString& name) {
    for (const auto& [symbol, file] : kSymbols) {
        // The first entry whose name matches wins; the search is linear in the table's length.
        if (name == QLatin1String(symbol)) {
            return QStringLiteral(":/symbols/") + QString::fromLatin1(file);
        }
    }
    return {};
}

QPixmap systemSymbolPixmap(const QString& name, QSize size, const QColor& tint) {
    const QString path = systemSymbolPath(name);
    // An unknown name or an empty size gives a null pixmap before any resource is opened.
    if (path.isEmpty() || size.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the SVG's aspect: fit its view box into the square in the middle.
    QSizeF drawn = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
    // Example: a 20×10 view box in a 32×32 pixmap scales to 32×16 and is placed at (0, 8).
    QRectF target((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2,
                  drawn.width(), drawn.height());
    renderer.render(&painter, target);
    // SourceIn keeps each pixel's coverage from the rendered SVG and replaces its colour with the
    // tint. Every shape turns one colour, antialiased edges stay soft, and a translucent tint
    // scales the coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    return pixmap;
}

QIcon systemSymbol(const QString& name, const QColor& tint) {
    // The QIcon takes ownership of the engine.
    return QIcon(new TintedSymbolEngine(name, tint));
}

QIcon systemSymbol(const QString& name, SymbolColor role) {
    // The role is resolved once, here, so the icon keeps that colour if the palette changes later.
    return systemSymbol(name, symbolColor(role));
}

} // namespace zv
