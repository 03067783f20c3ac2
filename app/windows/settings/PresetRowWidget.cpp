/*
 * Draws one preset row. showRow keeps the row's data, sets the flattened name, shows the badge
 * only for the active preset and paints the selection highlight through a style sheet; a left
 * click emits the kept id.
 */
#include "app/windows/settings/PresetRowWidget.h"

#include "app/windows/widgets/ElidingLabel.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace zv {

PresetRowWidget::PresetRowWidget(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("presetRow"));
    // Lets the #presetRow style sheet that showRow sets paint the row's background.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 4, 8, 4);
    // Names are shown as stored, markup characters included, on one line cut at its end, so
    // the badge beside a long name stays in view.
    m_name = new ElidingLabel(Qt::ElideRight);
    m_badge = new QLabel(tr("Active"));
    QFont small = m_badge->font();
    // The badge text is three quarters of the default size, so 12 points becomes 9.
    small.setPointSizeF(small.pointSizeF() * 0.75);
    m_badge->setFont(small);
    const QColor accent = symbolColor(SymbolColor::accent);
    m_badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 4px; "
                                          "padding: 2px 6px;")
                               .arg(accent.name()));
    line->addWidget(m_name, 1);
    line->addWidget(m_badge);
}

void PresetRowWidget::showRow(const PresetListRow& row) {
    m_row = row;
    m_name->setText(presetRowText(row.name));
    m_badge->setVisible(row.active);
    QColor highlight = symbolColor(SymbolColor::accent);
    highlight.setAlphaF(0.15f);
    // The accent color at 15% opacity: rgba takes the channels as 0–255 and alpha as the fraction
    // 0.15. An unselected row gets an empty style sheet, which drops any earlier highlight.
    setStyleSheet(row.selected ? QStringLiteral("#presetRow { background: rgba(%1, %2, %3, %4); "
                                                "border-radius: 4px; }")
                                     .arg(highlight.red())
                                     .arg(highlight.green())
                                     .arg(highlight.blue())
                                     .arg(highlight.alphaF())
                               : QString());
}

QString PresetRowWidget::shownName() const {
    return m_name->shownText();
}

bool PresetRowWidget::badgeShown() const {
    // isHidden reports the state showRow set even while the row itself is not on screen, where
    // isVisible would be false.
    return !m_badge->isHidden();
}

void PresetRowWidget::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects; other buttons go on to QFrame's own handling.
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    event->accept();
    emit clicked(m_row.id);
}

} // namespace zv
