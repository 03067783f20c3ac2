#pragma once

#include "app/windows/settings/PresetList.h"

#include <QFrame>

class QLabel;

// One row of the preset list box: the name, blank space and, on the active preset, the badge.
namespace zv {

class ElidingLabel;

class PresetRowWidget : public QFrame {
    Q_OBJECT
public:
    explicit PresetRowWidget(QWidget* parent = nullptr);

    void showRow(const PresetListRow& row);
    const PresetListRow& row() const { return m_row; }
    bool badgeShown() const;
    // The name as drawn now: one line, cut with an ellipsis when the row is too narrow.
    QString shownName() const;
    QLabel* badge() const { return m_badge; }

signals:
    void clicked(const QUuid& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    PresetListRow m_row;
    ElidingLabel* m_name;
    QLabel* m_badge;
};

} // namespace zv
