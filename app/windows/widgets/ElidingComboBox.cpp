/*
 * Draws a combo box whose closed text is shortened to fit its edit field, while the stored entry
 * stays whole.
 */
#include "app/windows/widgets/ElidingComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace zv {

QString ElidingComboBox::elided(const QStyleOptionComboBox& option) const {
    // The room for text is the style's edit-field rectangle, less the icon width and a 4-pixel gap
    // when an icon is shown.
    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    // The style draws the entry one pixel inside the field on either side.
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
}

QString ElidingComboBox::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return elided(option);
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only a non-editable box has its label text elided; an editable one passes currentText to the
    // label drawing unchanged.
    if (!isEditable())
        option.currentText = elided(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace zv
