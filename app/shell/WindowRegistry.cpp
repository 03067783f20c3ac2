#include "app/shell/WindowRegistry.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace zv {

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry() {
    for (Entry& entry : m_entries)
        delete entry.window.data();
}

void WindowRegistry::add(const QString& id, Factory factory, OnClose onClose) {
    Entry& entry = m_entries[id];
    entry.factory = std::move(factory);
    entry.onClose = onClose;
}

QWidget* WindowRegistry::window(const QString& id) const {
    const auto found = m_entries.constFind(id);
    return found == m_entries.cend() ? nullptr : found->window.data();
}

QWidget* WindowRegistry::open(const QString& id) {
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return nullptr;
    Entry& entry = *found;
    if (entry.window && entry.onClose == OnClose::discard && entry.window->isHidden()) {
        // Closed and waiting to be deleted: it must not come back with its old state.
        entry.window->deleteLater();
        entry.window = nullptr;
    }
    if (!entry.window) {
        QWidget* made = entry.factory();
        made->setParent(nullptr, Qt::Window);
        made->setAttribute(Qt::WA_DeleteOnClose, entry.onClose == OnClose::discard);
        // The content's size, which the user cannot enlarge. A view that fixed its own size
        // keeps it: a fixed-size layout would shrink it to its content's preferred size.
        const bool fixedByItself = made->minimumSize() == made->maximumSize();
        if (made->layout() && !fixedByItself)
            made->layout()->setSizeConstraint(QLayout::SetFixedSize);
        made->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = made->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            made->move(frame.topLeft());
        }
        entry.window = made;
    }
    QWidget* shown = entry.window;
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

} // namespace zv
