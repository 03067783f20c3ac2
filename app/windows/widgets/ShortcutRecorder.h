#pragma once

#include <QPushButton>
#include <QString>

// A button that shows a named global shortcut in this platform's words and records a new one:
// click, then press the keys; Escape cancels, Backspace or Delete clears.
namespace zv {

class GlobalShortcuts;

class ShortcutRecorder : public QPushButton {
    Q_OBJECT
public:
    ShortcutRecorder(GlobalShortcuts& shortcuts, QString name, QWidget* parent = nullptr);

    const QString& shortcutName() const { return m_name; }

private:
    void refresh();

    GlobalShortcuts& m_shortcuts;
    QString m_name;
};

} // namespace zv
