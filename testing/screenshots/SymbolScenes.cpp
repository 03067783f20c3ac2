// The symbol table at a glance: every symbol in each colour the windows use.
#include "app/windows/widgets/SystemSymbol.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// One row per symbol name: the name in column 0, then a 24-pixel pixmap in each of the six
// colours.
QWidget* symbolSheet(ScreenshotContext&) {
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    const zv::SymbolColor colors[] = {zv::SymbolColor::primary, zv::SymbolColor::accent,
                                      zv::SymbolColor::green,   zv::SymbolColor::orange,
                                      zv::SymbolColor::red,     zv::SymbolColor::grey};
    int row = 0;
    for (const QString& name : zv::systemSymbolNames()) {
        grid->addWidget(new QLabel(name), row, 0);
        int column = 1;
        for (zv::SymbolColor color : colors) {
            auto* icon = new QLabel;
            icon->setPixmap(zv::systemSymbolPixmap(name, QSize(24, 24), zv::symbolColor(color)));
            // column++ puts the six icons in columns 1 to 6, so the grid has seven columns.
            grid->addWidget(icon, row, column++);
        }
        ++row;
    }
    return sheet;
}

const bool registered = registerScreenshotScenes({{QStringLiteral("symbols"), symbolSheet}});

} // namespace
