/*
 * Builds the first wizard page as one centred column: an icon, a large greeting and a wrapped line
 * saying what the application does. The layout has no margins of its own, so the step area's
 * padding alone frames it.
 */
#include "app/windows/setup/WelcomeStep.h"

#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QVBoxLayout>

namespace zv {

WelcomeStep::WelcomeStep(const ImageSources& images, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    QLabel* icon = nullptr;
    // The icon prefers the found image, fitted into 64×64 at the widget's pixel ratio with square
    // corners and no outline. When no image loads, a 48-point accent symbol takes its place.
    if (const auto image = loadScreenshot({QStringLiteral("intro-icon")}, {}, images)) {
        icon = new QLabel;
        icon->setObjectName(QStringLiteral("introIcon"));
        icon->setFixedSize(64, 64);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(fittedImage(*image, QSize(64, 64), 0, QColor(), devicePixelRatioF()));
    } else {
        icon = symbolLabel(QStringLiteral("cube.transparent.fill"), 48,
                           symbolColor(SymbolColor::accent));
    }
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(
        wizardLabel(QStringLiteral("Welcome to Zelo Vantis"), {TextStyle::title2, {}, 0, false}), 0,
        Qt::AlignHCenter);
    column->addWidget(wizardLabel(QStringLiteral("Generate 3D LUTs from your DaVinci Resolve color "
                                                 "grades with a single keyboard shortcut."),
                                  {TextStyle::body, symbolColor(SymbolColor::secondary), 460}),
                      0, Qt::AlignHCenter);
}

} // namespace zv
