#pragma once

#include <QLabel>

// A one-line label that shortens its text when it does not fit, in the middle unless told
// otherwise; text() keeps the whole text.
namespace zv {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr) : ElidingLabel(Qt::ElideMiddle, parent) {}
    explicit ElidingLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    // The text as drawn at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
};

} // namespace zv
