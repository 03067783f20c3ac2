#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        ASSERT_TRUE(m_daemon.waitForStarted(kLimitMs));
        ASSERT_TRUE(m_daemon.waitForReadyRead(kLimitMs));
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

    // Offers object's slots as the desktop's service under that name and path.
    bool serve(const QString& service, const QString& path, QObject* object) {
        QDBusConnection desktop = connect(QStringLiteral("desktop"));
        return desktop.registerObject(path, object, QDBusConnection::ExportAllSlots) &&
               desktop.registerService(service);
    }

    // Runs the event loop until the condition holds or the limit has passed.
    template <typename Condition> static bool waitFor(Condition condition) {
        QDeadlineTimer deadline(kLimitMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    // For a bus daemon or an answer that never comes; no busy machine needs that long.
    static constexpr int kLimitMs = 60000;

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
