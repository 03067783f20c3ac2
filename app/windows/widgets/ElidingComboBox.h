#pragma once

#include <QComboBox>

class QStyleOptionComboBox;

// A picker that shortens its current entry at the end with "…" when the entry does not fit, as
// its list does; a box that only clipped it would show a cut word. currentText() keeps the whole
// entry.
namespace zv {

class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // The current entry as drawn at the box's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString elided(const QStyleOptionComboBox& option) const;
};

} // namespace zv
