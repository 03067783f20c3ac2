#pragma once

#include "app/platform/Notifier.h"

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <memory>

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

    // Calls then on this thread's event loop once every message given so far has been handed to
    // the service (or to the fallback); at the next turn of the loop when none is on its way. An
    // application that is ending waits for it, or its last message would go with it.
    void whenHandedOver(std::function<void()> then);

    // The name the desktop shows as the sender.
    static constexpr const char* kApplicationName = "Zelo Vantis";

    // The messages on their way to the service; shared with the answers, which may come when
    // this notifier is gone.
    struct InFlight;

private:
    void fallBack(const QString& title, const QString& body);

    QDBusConnection m_bus;
    Notifier* m_fallback;
    std::shared_ptr<InFlight> m_inFlight;
};

} // namespace zv
