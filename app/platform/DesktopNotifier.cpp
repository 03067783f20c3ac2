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

// shownBody is what the service is given; the fallback shows plain text and gets body.
void send(QDBusConnection bus, Notifier* fallback, const QString& title, const QString& shownBody,
          const QString& body) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // A new notification each time (replaces id 0), the desktop's default sound and timeout.
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    call << QString::fromLatin1(DesktopNotifier::kApplicationName) << uint(0) << QString() << title
         << shownBody << QStringList() << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallback, title, body](QDBusPendingCallWatcher* self) {
                         if (self->isError() && fallback)
                             fallback->notify(title, body);
                         self->deleteLater();
                     });
}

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
    // A server that takes markup in the body would draw a file name such as "Grade_<u>A</u>"
    // underlined, or load an image it names: outside text is escaped for such a server only, as
    // one without markup shows the body as it comes.
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                            QStringLiteral("GetCapabilities"));
    auto* asked = new QDBusPendingCallWatcher(m_bus.asyncCall(ask));
    // The notifier may be gone when an answer comes; the bus and the fallback are read now.
    QObject::connect(
        asked, &QDBusPendingCallWatcher::finished, asked,
        [bus = m_bus, fallback = m_fallback, title, body](QDBusPendingCallWatcher* self) {
            self->deleteLater();
            const QDBusPendingReply<QStringList> capabilities = *self;
            if (capabilities.isError()) {
                if (fallback)
                    fallback->notify(title, body);
                return;
            }
            const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));
            send(bus, fallback, title, markup ? body.toHtmlEscaped() : body, body);
        });
}

} // namespace zv
