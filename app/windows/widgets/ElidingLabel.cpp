/*
 * Paints a one-line label's text elided to its contents rectangle in the chosen mode, keeping
 * text() whole.
 */
#include "app/windows/widgets/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

namespace zv {

ElidingLabel::ElidingLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    // An ignored horizontal policy and a zero-width minimum hint let layouts shrink the label
    // below its text's width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(text(), m_mode, contentsRect().width());
}

QSize ElidingLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

} // namespace zv
