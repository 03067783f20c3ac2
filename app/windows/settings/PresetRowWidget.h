#pragma once

#include "app/windows/settings/PresetList.h"

#include <QFrame>

class QLabel;

// One row of the preset list box: the name, blank space and, on the active preset, the badge.
namespace zv {

class PresetRowWidget : public QFrame {
    Q_OBJECT
public:
    explicit PresetRowWidget(QWidget* parent = nullptr);

    void showRow(const PresetListRow& row);
    const PresetListRow& row() const { return m_row; }
    bool badgeShown() const;

signals:
    void clicked(const QUuid& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    PresetListRow m_row;
    QLabel* m_name;
    QLabel* m_badge;
};

} // namespace zv
