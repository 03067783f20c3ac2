/*
 * Draws a twelve-spoke spinner that a timer turns one spoke step at a time; showing the widget
 * starts the timer and hiding it stops it, so a hidden spinner never repaints.
 */
#include "app/shell/SpinnerIndicator.h"

#include "app/windows/widgets/SystemSymbol.h"

#include <QPainter>

namespace zv {

SpinnerIndicator::SpinnerIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Each tick moves one spoke (30 degrees), so at 80 ms a tick a full turn takes 12 ticks,
        // 960 ms; the modulo keeps the angle within 0 to 330.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void SpinnerIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Twelve spokes, the newest darkest, at half size about the centre.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_angle);
    const QColor base = symbolColor(SymbolColor::secondary);
    for (int i = 0; i < 12; ++i) {
        QColor spoke = base;
        // Opacity rises linearly from 0.15 for spoke 0 to 1.0 for spoke 11.
        spoke.setAlphaF(float(0.15 + 0.85 * (i / 11.0)));
        painter.setPen(QPen(spoke, 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -2.0), QPointF(0, -4.0));
        painter.rotate(30);
    }
}

void SpinnerIndicator::showEvent(QShowEvent*) {
    m_timer.start();
}

void SpinnerIndicator::hideEvent(QHideEvent*) {
    m_timer.stop();
}

} // namespace zv
