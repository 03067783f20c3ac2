#pragma once

#include "app/windows/settings/PresetList.h"

#include <QList>
#include <QScrollArea>
#include <QUuid>

class QVBoxLayout;

// The box of preset rows: fixed 100 high, scrolling when more rows than that are shown. A row
// shows the preset's name as stored, the "Active" badge on the preset captures use and the
// highlight of the tab's selection; a click anywhere on a row asks to select it.
namespace zv {

class PresetRowWidget;

class PresetListBox : public QScrollArea {
    Q_OBJECT
public:
    explicit PresetListBox(QWidget* parent = nullptr);

    // Shows these rows, reusing the row widgets already there: a click that changes the
    // selection never deletes the row it came from.
    void setRows(const QList<PresetListRow>& rows);
    // The row widgets in list order, for tests and screenshots.
    QList<PresetRowWidget*> rowWidgets() const { return m_rows; }

signals:
    void rowClicked(const QUuid& id);

private:
    QVBoxLayout* m_stack;
    QList<PresetRowWidget*> m_rows;
};

} // namespace zv
