#pragma once

#include <QLabel>

// A one-line label that shortens its text in the middle when it does not fit; text() keeps the
// whole text.
namespace zv {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
