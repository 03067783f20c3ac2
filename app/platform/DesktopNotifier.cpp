#include "app/platform/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace zv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, Notifier* fallback)
    : m_bus(std::move(bus)), m_fallback(fallback) {}

void DesktopNotifier::fallBack(const QString& title, const QString& body) {
    if (m_fallback)
        m_fallback->notify(title, body);
}

void DesktopNotifier::notify(const QString& title, const QString& body) {
    if (!m_bus.isConnected()) {
        fallBack(title, body);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // A new notification each time (replaces id 0), the desktop's default sound and timeout.
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    call << QString::fromLatin1(kApplicationName) << uint(0) << QString() << title << body
         << QStringList() << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The notifier may be gone when the answer comes; only the fallback is needed then, and it
    // is read when the call is made.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallback = m_fallback, title, body](QDBusPendingCallWatcher* self) {
                         if (self->isError() && fallback)
                             fallback->notify(title, body);
                         self->deleteLater();
                     });
}

} // namespace zv
