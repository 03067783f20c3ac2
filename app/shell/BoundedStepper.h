#pragma once

#include <QSpinBox>
#include <QString>
#include <functional>

// A stepper whose arrows stay within a range, yet which shows a stored value outside it exactly
// as it is (a capture's version bump can pass the top), instead of clamping it and writing the
// clamped value back. The arrows never move a value further out; the text cannot be typed into.
namespace zv {

class BoundedStepper : public QSpinBox {
    Q_OBJECT
public:
    using Format = std::function<QString(int)>;

    BoundedStepper(int minimum, int maximum, Format format, QWidget* parent = nullptr);

    // Shows the value without emitting valueChanged.
    void showValue(qint64 value);

    void stepBy(int steps) override;

protected:
    QString textFromValue(int value) const override;
    StepEnabled stepEnabled() const override;

private:
    int m_minimum;
    int m_maximum;
    Format m_format;
};

} // namespace zv
