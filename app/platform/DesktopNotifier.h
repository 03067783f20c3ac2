#pragma once

#include "app/platform/Notifier.h"

#include <QDBusConnection>
#include <QString>

// Desktop notifications through the freedesktop notification service on the session bus. When
// the desktop has none (no session bus, no service, or the service refuses the message), the
// message goes to a fallback instead, such as the tray icon's balloon. The body is outside text
// (file names, messages of the colour application) and is shown as plain text: escaped for a
// service that advertises body markup, since such a service reads the body as markup.
namespace zv {

class DesktopNotifier : public Notifier {
public:
    // bus: the session bus in the application, a private bus in tests. fallback may be null
    // (such messages are then dropped) and must outlive this notifier.
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                             Notifier* fallback = nullptr);

    void setFallback(Notifier* fallback) { m_fallback = fallback; }

    // Asynchronous: the answer, and the fallback if it is needed, come on this thread's event
    // loop.
    void notify(const QString& title, const QString& body) override;

    // The name the desktop shows as the sender.
    static constexpr const char* kApplicationName = "Zelo Vantis";

private:
    void fallBack(const QString& title, const QString& body);

    QDBusConnection m_bus;
    Notifier* m_fallback;
};

} // namespace zv
