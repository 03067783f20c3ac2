#pragma once

#include <QTimer>
#include <QWidget>

// A small indeterminate progress spinner, drawn at half the usual size in the middle of a 16 by
// 16 frame; it turns only while shown.
namespace zv {

class SpinnerIndicator : public QWidget {
    Q_OBJECT
public:
    explicit SpinnerIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace zv
