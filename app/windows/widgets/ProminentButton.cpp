#include "app/windows/widgets/ProminentButton.h"

#include "app/windows/widgets/SystemSymbol.h"

#include <QPushButton>

namespace zv {

namespace {

constexpr char kProminent[] = "prominent";

} // namespace

void makeProminent(QPushButton* button) {
    const QColor accent = symbolColor(SymbolColor::accent);
    QColor faded = accent;
    faded.setAlphaF(0.45f);
    // The selector matches only buttons marked prominent, so labels and controls laid out inside
    // the button keep their own looks.
    button->setProperty(kProminent, true);
    button->setStyleSheet(
        QStringLiteral("QPushButton[prominent=\"true\"] { background-color: %1; color: white; "
                       "border: none; border-radius: 5px; padding: 5px 16px; }"
                       "QPushButton[prominent=\"true\"]:pressed { background-color: %2; }"
                       "QPushButton[prominent=\"true\"]:disabled { background-color: %3; "
                       "color: rgba(255, 255, 255, 70%); }")
            .arg(accent.name(), accent.darker(125).name(), faded.name(QColor::HexArgb)));
}

bool isProminent(const QPushButton* button) {
    return button->property(kProminent).toBool();
}

} // namespace zv
