/*
 * A spin box whose arrows respect configured bounds while showValue can display a value outside
 * them; the range is widened only to hold that shown value.
 */
#include "app/shell/BoundedStepper.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>

namespace zv {

BoundedStepper::BoundedStepper(int minimum, int maximum, Format format, QWidget* parent)
    : QSpinBox(parent), m_minimum(minimum), m_maximum(maximum), m_format(std::move(format)) {
    setRange(minimum, maximum);
    // Read-only, so the value changes only through the arrows or showValue.
    lineEdit()->setReadOnly(true);
    setAlignment(Qt::AlignRight);
}

void BoundedStepper::showValue(qint64 value) {
    const int shown = int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
    const QSignalBlocker blocker(this);
    // The range is widened to include the value so setValue does not clamp it. Example: bounds
    // 1..99 and value 120 give the range 1..120 with 120 shown.
    setRange(std::min(m_minimum, shown), std::max(m_maximum, shown));
    setValue(shown);
}

void BoundedStepper::stepBy(int steps) {
    const int current = value();
    int next = current;
    // Example: bounds 1..99 showing 120, one step down gives max(1, min(99, 119)) = 99, back
    // inside. A step up does nothing.
    if (steps > 0 && current < m_maximum)
        next = std::min(m_maximum, std::max(m_minimum, current + steps));
    else if (steps < 0 && current > m_minimum)
        next = std::max(m_minimum, std::min(m_maximum, current + steps));
    if (next != current)
        setValue(next);
}

QString BoundedStepper::textFromValue(int value) const {
    return m_format(value);
}

// Decided from the configured bounds, not from the widened range, so an outside value enables only
// the arrow that moves it inward.
QAbstractSpinBox::StepEnabled BoundedStepper::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < m_maximum)
        enabled |= StepUpEnabled;
    if (value() > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace zv
