/*
 * Supplies the texts for the two in-application setup pages and the widget that shows one of them.
 * resolveSetupPage picks a page's title, details, candidate picture names and the file name to
 * report if they are missing. The wizard loads the picture from those names and passes it to
 * ResolveSetupStep, which shows either the picture or a placeholder naming the file. Only the
 * details can change after construction, through setDetails.
 */
#include "app/windows/setup/ResolveSetupStep.h"

#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QVBoxLayout>

namespace zv {

ResolveSetupPage resolveSetupPage(int page, bool needsManualLabel) {
    // Page 1 is fixed. Any other number gives page 2, whose details depend on whether the node
    // still needs a manual label.
    if (page == 1)
        return {QStringLiteral("Step 1: Add the HALD generator node"),
                QStringLiteral("On the Resolve Color page, place the node in the graph type you "
                               "selected in Vantis."),
                {QStringLiteral("setuo_01")},
                QStringLiteral("setuo_01.png")};
    // Page 2 lists two picture names, which the loader tries in order. Its details ask for a label
    // when needsManualLabel holds, and otherwise say that no label is needed.
    return {QStringLiteral("Step 2: Confirm node chain"),
            needsManualLabel
                ? QStringLiteral("Label the HALD node to match your Vantis settings (default: "
                                 "HALD) and ensure it is in the active grade path.")
                : QStringLiteral("Ensure the node is in the active grade path. Resolve 20+ "
                                 "detects Vantis nodes automatically \u2014 no label needed."),
            {QStringLiteral("setuo_02"), QStringLiteral("setup_02")},
            QStringLiteral("setuo_02.png")};
}

ResolveSetupStep::ResolveSetupStep(const QString& title, const QString& details,
                                   const std::optional<QImage>& image, const QString& expectedFile,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(wizardLabel(title, {TextStyle::headline}), 0, Qt::AlignHCenter);
    m_details = wizardLabel(details, {TextStyle::body, symbolColor(SymbolColor::secondary), 500});
    m_details->setObjectName(QStringLiteral("details"));
    column->addWidget(m_details, 0, Qt::AlignHCenter);

    // A loaded picture is fitted into 500 by 240 with a 10-radius rounded border at the widget's
    // pixel ratio. The constructor then returns early, so the placeholder below is only built when
    // there is no picture.
    if (image) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("screenshot"));
        picture->setPixmap(fittedImage(*image, QSize(500, 240), 10,
                                       withOpacity(symbolColor(SymbolColor::secondary), 0.2),
                                       devicePixelRatioF()));
        column->addWidget(picture, 0, Qt::AlignHCenter);
        return;
    }
    // The placeholder can grow from 460 by 160 up to 500 by 220. It shows a photo symbol and the
    // expected file name, centred between two stretches.
    QFrame* placeholder = roundedBox(withOpacity(symbolColor(SymbolColor::secondary), 0.08), 10);
    placeholder->setObjectName(QStringLiteral("screenshotPlaceholder"));
    placeholder->setMaximumSize(500, 220);
    placeholder->setMinimumSize(460, 160);
    auto* inside = new QVBoxLayout(placeholder);
    inside->setSpacing(6);
    inside->addStretch();
    QFont title3 = wizardFont(TextStyle::title3);
    inside->addWidget(symbolLabel(QStringLiteral("photo"), title3.pointSize(),
                                  symbolColor(SymbolColor::secondary)),
                      0, Qt::AlignHCenter);
    inside->addWidget(wizardLabel(QStringLiteral("Screenshot not found: ") + expectedFile,
                                  {TextStyle::caption, symbolColor(SymbolColor::secondary)}),
                      0, Qt::AlignHCenter);
    inside->addStretch();
    column->addWidget(placeholder, 0, Qt::AlignHCenter);
}

void ResolveSetupStep::setDetails(const QString& details) {
    m_details->setText(details);
}

} // namespace zv
