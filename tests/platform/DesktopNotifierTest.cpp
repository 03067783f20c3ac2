// Desktop notifications on a private session bus of the test's own, with a stand-in for the
// desktop's notification service on it.

#include "app/platform/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>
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

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& /*icon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        calls.append({appName, replacesId, summary, body, actions, hints, timeout});
        return static_cast<uint>(calls.size());
    }
};

// A bus daemon of the test's own, listening in a temporary folder, stopped with the fixture.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The policy of the desktop's own session bus: everyone may talk to everyone.
        file.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(m_dir.path())
                .toUtf8());
        file.close();
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config,
                                QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());
    }

    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    QDBusConnection connect(const QString& name) {
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Runs the event loop until the condition holds or five seconds have passed.
    template <typename Condition> static bool waitFor(Condition condition) {
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

} // namespace

TEST_F(PrivateBus, SendsTheMessageToTheDesktopsNotificationService) {
    QDBusConnection desktop = connect(QStringLiteral("desktop"));
    NotificationService service;
    ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.Notifications")));

    RecordingNotifier tray;
    DesktopNotifier notifier(connect(QStringLiteral("client")), &tray);
    notifier.notify(QStringLiteral("LUT Captured"), QStringLiteral("Show_V001.cube"));
    notifier.notify(QStringLiteral("Capture Failed"), QString());
    ASSERT_TRUE(waitFor([&] { return service.calls.size() == 2; }));

    const NotificationService::Call& call = service.calls[0];
    EXPECT_EQ(call.appName, QStringLiteral("ZeloVantis"));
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

// No notification service on the bus, or no bus at all: the fallback shows the message; without
// a fallback it is dropped quietly.
TEST_F(PrivateBus, FallsBackWhenTheDesktopHasNoNotificationService) {
    RecordingNotifier tray;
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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "DesktopNotifierTest.moc"
