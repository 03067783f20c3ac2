#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The application's windows by identifier ("settings", "setup"): one window each, made on its
// first opening, sized by its content and first shown centred on the screen; opened again, the
// same window comes to the front. Closing a window only hides it, so the next opening finds it
// as it was.
namespace zv {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    // The factory makes the window's content; it is called at most once while the window lives.
    void add(const QString& id, Factory factory);

    // Shows the window, raised and activated; null for an identifier never added.
    QWidget* open(const QString& id);

    // The window if it was made and still exists.
    QWidget* window(const QString& id) const;

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> window;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace zv
