#include "app/windows/widgets/ShortcutRecorder.h"

#include "app/platform/GlobalShortcuts.h"

namespace zv {

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts& shortcuts, QString name, QWidget* parent)
    : QPushButton(parent), m_shortcuts(shortcuts), m_name(std::move(name)) {
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, [this](const QString& changed) {
        if (changed == m_name) {
            refresh();
        }
    });
    refresh();
}

void ShortcutRecorder::refresh() {
    const auto current = m_shortcuts.shortcut(m_name);
    setText(current ? GlobalShortcuts::displayText(*current) : tr("Record Shortcut"));
}

} // namespace zv
