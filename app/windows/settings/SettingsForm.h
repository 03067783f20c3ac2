#pragma once

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QString>

class QVBoxLayout;

// The grouped form every settings tab is laid out in: sections one under the other, each a box
// with an optional header whose rows stand in a form layout (titles at the leading edge). Scrolls
// when the tab holds more than the window shows.
namespace zv {

class SettingsForm : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // A new section at the end; an empty header makes a section without one.
    QFormLayout* addSection(const QString& header);
    // The section's box of the layout addSection returned, to show or hide it.
    static QGroupBox* sectionOf(QFormLayout* section);
    // Ends the form: what follows is blank space.
    void finish();

private:
    QVBoxLayout* m_sections;
};

// A line in the caption font and the secondary colour.
QLabel* makeCaption(const QString& text, QWidget* parent = nullptr);

// The secondary text colour of the current palette.
QColor secondaryTextColor();

} // namespace zv
