/*
 * Draws its text shortened in the middle to fit the contents width, while the text it holds stays
 * whole.
 */
#include "app/shell/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

namespace zv {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    // The ignored horizontal policy lets layouts give the label less than its text needs.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidingLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace zv
