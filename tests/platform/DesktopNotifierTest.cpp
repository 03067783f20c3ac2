// Desktop notifications on a private session bus of the test's own, with a stand-in for the
// desktop's notification service on it.

#include "app/platform/DesktopNotifier.h"

#include "PrivateBus.h"
#include "app/platform/ShortenedText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct Shown {
    QString title;
    QString body;
};

class RecordingNotifier : public Notifier {
public:
    void notify(const QString& title, const QString& body) override { shown.append({title, body}); }
    QList<Shown> shown;
};

// The desktop's side: records each Notify call and answers with an id.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Call> calls;
    // What the service says it can do; a desktop's service always answers this.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("sound")};

public slots:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString& appName, uint replacesId, const QString& /*icon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        calls.append({appName, replacesId, summary, body, actions, hints, timeout});
        return static_cast<uint>(calls.size());
    }
};

// A private bus, the desktop's notification service ready to be offered on it, and a fallback
// that records what reaches it.
class NotificationBus : public PrivateBus {
protected:
    bool serveNotifications() {
        return serve(QStringLiteral("org.freedesktop.Notifications"),
                     QStringLiteral("/org/freedesktop/Notifications"), &service);
    }

    NotificationService service;
    RecordingNotifier tray;
};

} // namespace

TEST_F(NotificationBus, SendsTheMessageToTheDesktopsNotificationService) {
    ASSERT_TRUE(serveNotifications());

    DesktopNotifier notifier(connect(QStringLiteral("client")), &tray);
    notifier.notify(QStringLiteral("LUT Captured"), QStringLiteral("Show_V001.cube"));
    notifier.notify(QStringLiteral("Capture Failed"), QString());
    ASSERT_TRUE(waitFor([&] { return service.calls.size() == 2; }));

    const NotificationService::Call& call = service.calls[0];
    EXPECT_EQ(call.appName, QStringLiteral("Zelo Vantis"));
    EXPECT_EQ(call.replacesId, 0u); // a new notification each time
    EXPECT_EQ(call.summary, QStringLiteral("LUT Captured"));
    EXPECT_EQ(call.body, QStringLiteral("Show_V001.cube"));
    EXPECT_TRUE(call.actions.isEmpty());
    EXPECT_EQ(call.hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
    EXPECT_EQ(call.timeout, -1);
    EXPECT_EQ(service.calls[1].summary, QStringLiteral("Capture Failed"));
    EXPECT_TRUE(service.calls[1].body.isEmpty());
    EXPECT_TRUE(tray.shown.isEmpty());
}

// The body is outside text: a service that draws markup in it gets it escaped, so that a file
// name shows as written; one without markup gets it unchanged. The fallback gets it unchanged.
TEST_F(NotificationBus, TheBodyIsShownAsPlainTextWhateverTheServiceDrawsMarkupIn) {
    ASSERT_TRUE(serveNotifications());
    const QString name = QStringLiteral("Grade_<u>A</u>_<i>B</i> & \"<img src=x>\".cube");

    DesktopNotifier notifier(connect(QStringLiteral("client")));
    notifier.notify(QStringLiteral("LUT Captured"), name);
    ASSERT_TRUE(waitFor([&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].body, name);

    service.capabilities.append(QStringLiteral("body-markup"));
    notifier.notify(QStringLiteral("LUT Captured"), name);
    ASSERT_TRUE(waitFor([&] { return service.calls.size() == 2; }));
    EXPECT_EQ(service.calls[1].body,
              QStringLiteral("Grade_&lt;u&gt;A&lt;/u&gt;_&lt;i&gt;B&lt;/i&gt; &amp; "
                             "&quot;&lt;img src=x&gt;&quot;.cube"));
}

// A failure may quote a library's megabytes: the bus carries a body a notification can show, what
// to do (said first) and the end of what went wrong kept; so does the fallback.
TEST_F(NotificationBus, ABodyOfAnySizeIsCarriedBounded) {
    ASSERT_TRUE(serveNotifications());
    const QString body = QStringLiteral("Switch it off in Resolve's Color page. ") +
                         QString(10 << 20, u'x') + QStringLiteral(" RuntimeError: boom");
    const auto expectBounded = [](const QString& shown) {
        EXPECT_LE(shown.size(), kLongestShownText);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Switch it off in Resolve's Color page.")));
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" RuntimeError: boom")));
    };

    DesktopNotifier notifier(connect(QStringLiteral("client")), &tray);
    notifier.notify(QStringLiteral("Grade Not Restored"), body);
    ASSERT_TRUE(waitFor([&] { return service.calls.size() == 1; }));
    expectBounded(service.calls[0].body);

    ASSERT_TRUE(connect(QStringLiteral("desktop"))
                    .unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    notifier.notify(QStringLiteral("Grade Not Restored"), body);
    ASSERT_TRUE(waitFor([&] { return tray.shown.size() == 1; }));
    expectBounded(tray.shown[0].body);
}

// No notification service on the bus, or no bus at all: the fallback shows the message; without
// a fallback it is dropped quietly.
TEST_F(NotificationBus, FallsBackWhenTheDesktopHasNoNotificationService) {
    DesktopNotifier notifier(connect(QStringLiteral("client")), &tray);
    notifier.notify(QStringLiteral("LUT Captured"), QStringLiteral("Look.cube"));
    ASSERT_TRUE(waitFor([&] { return tray.shown.size() == 1; }));
    EXPECT_EQ(tray.shown[0].title, QStringLiteral("LUT Captured"));
    EXPECT_EQ(tray.shown[0].body, QStringLiteral("Look.cube"));

    DesktopNotifier noBus(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + m_dir.filePath("nothing-here"),
                                      QStringLiteral("nowhere")),
        &tray);
    noBus.notify(QStringLiteral("Capture Failed"),
                 QStringLiteral("No output directory configured"));
    EXPECT_EQ(tray.shown.size(), 2);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));

    DesktopNotifier alone(connect(QStringLiteral("client")));
    alone.notify(QStringLiteral("LUT Captured"), QStringLiteral("Look.cube"));
    QCoreApplication::processEvents();
    EXPECT_EQ(tray.shown.size(), 2);
}

// An application that ends waits for this: once it is called, every message given before has
// reached the service, or the fallback where the service is missing.
TEST_F(NotificationBus, SaysWhenEveryMessageHasBeenHandedOver) {
    ASSERT_TRUE(serveNotifications());
    DesktopNotifier notifier(connect(QStringLiteral("client")), &tray);
    const auto handedOverWith = [&](const std::function<qsizetype()>& handedOver) {
        const qsizetype before = handedOver();
        notifier.notify(QStringLiteral("LUT Captured"), QStringLiteral("Look.cube"));
        notifier.notify(QStringLiteral("Capture Failed"), QStringLiteral("No LUT"));
        qsizetype whenCalled = -1;
        notifier.whenHandedOver([&] { whenCalled = handedOver(); });
        EXPECT_TRUE(waitFor([&] { return whenCalled != -1; }));
        EXPECT_EQ(whenCalled, before + 2);
    };
    handedOverWith([&] { return service.calls.size(); });
    ASSERT_TRUE(connect(QStringLiteral("desktop"))
                    .unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    handedOverWith([&] { return tray.shown.size(); });

    // With nothing on its way, at the next turn of the event loop.
    bool called = false;
    notifier.whenHandedOver([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(waitFor([&] { return called; }));
}

#include "DesktopNotifierTest.moc"
