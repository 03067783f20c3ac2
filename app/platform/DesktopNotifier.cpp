#include "app/platform/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace zv {

struct DesktopNotifier::InFlight {
    int count = 0;
    std::vector<std::function<void()>> waiting;

    // One message has been handed over.
    void done() {
        if (--count > 0)
            return;
        for (std::function<void()>& then : std::exchange(waiting, {}))
            then();
    }
};

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// shownBody is what the service is given; the fallback shows plain text and gets body.
void send(QDBusConnection bus, Notifier* fallback,
          const std::shared_ptr<DesktopNotifier::InFlight>& inFlight, const QString& title,
          const QString& shownBody, const QString& body) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // A new notification each time (replaces id 0), the desktop's default sound and timeout.
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    call << QString::fromLatin1(DesktopNotifier::kApplicationName) << uint(0) << QString() << title
         << shownBody << QStringList() << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallback, inFlight, title, body](QDBusPendingCallWatcher* self) {
                         if (self->isError() && fallback)
                             fallback->notify(title, body);
                         self->deleteLater();
                         inFlight->done();
                     });
}

} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, Notifier* fallback)
    : m_bus(std::move(bus)), m_fallback(fallback), m_inFlight(std::make_shared<InFlight>()) {}

void DesktopNotifier::fallBack(const QString& title, const QString& body) {
    if (m_fallback)
        m_fallback->notify(title, body);
}

void DesktopNotifier::notify(const QString& wholeTitle, const QString& wholeBody) {
    const QString title = notificationText(wholeTitle);
    const QString body = notificationText(wholeBody);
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
    ++m_inFlight->count;
    // The notifier may be gone when an answer comes; the bus and the fallback are read now.
    QObject::connect(
        asked, &QDBusPendingCallWatcher::finished, asked,
        [bus = m_bus, fallback = m_fallback, inFlight = m_inFlight, title,
         body](QDBusPendingCallWatcher* self) {
            self->deleteLater();
            const QDBusPendingReply<QStringList> capabilities = *self;
            if (capabilities.isError()) {
                if (fallback)
                    fallback->notify(title, body);
                inFlight->done();
                return;
            }
            const bool markup = capabilities.value().contains(QStringLiteral("body-markup"));
            send(bus, fallback, inFlight, title, markup ? body.toHtmlEscaped() : body, body);
        });
}

void DesktopNotifier::whenHandedOver(std::function<void()> then) {
    if (m_inFlight->count > 0)
        m_inFlight->waiting.push_back(std::move(then));
    else
        QTimer::singleShot(0, std::move(then));
}

} // namespace zv
