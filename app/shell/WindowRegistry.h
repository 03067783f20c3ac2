#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The application's windows by identifier ("settings", "setup"): one window each, made when it
// is opened and not there, sized by its content and first shown centred on the screen; opened
// again while it is there, the same window comes to the front. Closing a window either only hides
// it, so the next opening finds it as it was, or discards it with its view's state, so the next
// opening starts afresh.
namespace zv {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;
    enum class OnClose { hide, discard };

    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    // The factory makes the window's content; it is called at most once while the window lives.
    void add(const QString& id, Factory factory, OnClose onClose = OnClose::hide);

    // Shows the window, raised and activated; null for an identifier never added.
    QWidget* open(const QString& id);

    // The window if it was made and still exists.
    QWidget* window(const QString& id) const;

private:
    struct Entry {
        Factory factory;
        OnClose onClose = OnClose::hide;
        QPointer<QWidget> window;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace zv
