/*
 * Builds the scrolling, sectioned layout the settings tabs share. The constructor makes one
 * content widget holding a vertical stack. addSection appends a group box with a form layout to
 * that stack, and finish closes the stack with stretch. makeCaption and secondaryTextColor give
 * the smaller, dimmer caption text.
 */
#include "app/windows/settings/SettingsForm.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace zv {

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    // A resizable content widget fills the viewport's width, so rows widen with the window and
    // scrolling only starts once the content is taller than the view.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(4, 4, 4, 4);
    m_sections->setSpacing(10);
    setWidget(content);
}

QFormLayout* SettingsForm::addSection(const QString& header) {
    auto* box = new QGroupBox(header);
    auto* rows = new QFormLayout(box);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sections->addWidget(box);
    return rows;
}

QGroupBox* SettingsForm::sectionOf(QFormLayout* section) {
    // The box is the layout's parent widget, as addSection set it; for a layout not made by
    // addSection the cast gives null.
    return qobject_cast<QGroupBox*>(section->parentWidget());
}

void SettingsForm::finish() {
    // The stretch after the last section keeps the sections packed at the top. A section added
    // after this call lands below the stretch.
    m_sections->addStretch(1);
}

QColor secondaryTextColor() {
    return QApplication::palette().color(QPalette::PlaceholderText);
}

QLabel* makeCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Captions are 85% of the label's font, e.g. a 13-point font becomes 11.05 points.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor());
    label->setPalette(palette);
    return label;
}

} // namespace zv
