/*
 * Shows the rows that PresetList builds as a fixed-height, scrolling column of PresetRowWidget. It
 * keeps one widget per row and forwards each row's click as rowClicked.
 */
#include "app/windows/settings/PresetListBox.h"

#include "app/windows/settings/PresetRowWidget.h"

#include <QPalette>
#include <QVBoxLayout>

namespace zv {

PresetListBox::PresetListBox(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("presetList"));
    setFixedHeight(100);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("#presetList { border: 1px solid palette(mid); "
                                 "border-radius: 6px; background: palette(base); }"));
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_stack = new QVBoxLayout(content);
    m_stack->setContentsMargins(4, 4, 4, 4);
    m_stack->setSpacing(1);
    // The stretch stays after every row because setRows inserts rows before it, so a short list
    // sits at the top of the box.
    m_stack->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

void PresetListBox::setRows(const QList<PresetListRow>& rows) {
    // Surplus widgets go from the end. hide takes a widget off screen at once, and deleteLater
    // lets a row whose click led here finish its event before it is freed.
    while (m_rows.size() > rows.size()) {
        PresetRowWidget* extra = m_rows.takeLast();
        m_stack->removeWidget(extra);
        extra->hide();
        extra->deleteLater();
    }
    while (m_rows.size() < rows.size()) {
        auto* row = new PresetRowWidget;
        connect(row, &PresetRowWidget::clicked, this, &PresetListBox::rowClicked);
        // Inserted at the current row count, which is just before the stretch.
        m_stack->insertWidget(static_cast<int>(m_rows.size()), row);
        m_rows.append(row);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_rows[i]->showRow(rows[i]);
    }
}

} // namespace zv
