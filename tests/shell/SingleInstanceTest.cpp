#include "app/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSemaphore>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace zv {
namespace {

using Claim = SingleInstance::Claim;

// The running copy, with an event loop of its own (a later launch blocks this thread while it
// waits for the answer), until destroyed. A hung copy takes no events until wake().
class RunningCopy {
public:
    explicit RunningCopy(const QString& folder, bool hung = false) {
        if (!hung)
            m_awake.release();
        m_thread.reset(QThread::create([this, folder] {
            SingleInstance instance(folder);
            m_claim = instance.claim();
            QObject::connect(&instance, &SingleInstance::activationRequested, [this] { ++shown; });
            m_claimed.release();
            m_awake.acquire();
            QEventLoop().exec();
        }));
        m_thread->start();
        m_claimed.acquire();
    }
    ~RunningCopy() {
        wake();
        m_thread->quit();
        m_thread->wait();
    }
    void wake() {
        if (!m_woken.exchange(true))
            m_awake.release();
    }
    Claim claim() const { return m_claim; }

    std::atomic<int> shown = 0;

private:
    std::unique_ptr<QThread> m_thread;
    QSemaphore m_claimed;
    QSemaphore m_awake;
    std::atomic<bool> m_woken = false;
    Claim m_claim = Claim::unguarded;
};

TEST(SingleInstance, ALaterLaunchHandsOverToTheRunningCopy) {
    QTemporaryDir folder;
    RunningCopy running(folder.path());
    ASSERT_EQ(running.claim(), Claim::first);

    SingleInstance later(folder.path());
    EXPECT_EQ(later.claim(), Claim::handedOver) << later.error().toStdString();
    // The running copy answers once it has taken the request, so it has been asked by now.
    EXPECT_EQ(running.shown, 1) << "the running copy is asked to show itself";
}

// A copy killed without cleaning up leaves its lock and its socket; neither stops the next one.
TEST(SingleInstance, WhatADeadCopyLeftStopsNothing) {
    QTemporaryDir folder;
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted(10000));
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(10000));
    QFile lock(QDir(folder.path()).filePath(QStringLiteral("ZeloVantis.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() +
               '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    QFile socket(QDir(folder.path()).filePath(QStringLiteral("ZeloVantis.socket")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    RunningCopy next(folder.path());
    ASSERT_EQ(next.claim(), Claim::first);
    SingleInstance later(folder.path());
    EXPECT_EQ(later.claim(), Claim::handedOver) << "the new copy listens where the dead one did";
}

TEST(SingleInstance, ACopyThatHoldsTheLockButDoesNotAnswerIsLeftAlone) {
    QTemporaryDir folder;
    QLockFile held(QDir(folder.path()).filePath(QStringLiteral("ZeloVantis.lock")));
    ASSERT_TRUE(held.tryLock(0));

    SingleInstance later(folder.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(later.claim(), Claim::unanswered);
    EXPECT_EQ(later.error().toStdString(), "Zelo Vantis is already running but does not answer");

    // A copy that hangs but still listens takes the request into its socket and never answers:
    // that is no hand-over, or it would swallow every later launch.
    QLocalServer hung;
    hung.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(hung.listen(QDir(folder.path()).filePath(QStringLiteral("ZeloVantis.socket"))));
    SingleInstance unanswered(folder.path(), std::chrono::milliseconds(300));
    EXPECT_EQ(unanswered.claim(), Claim::unanswered);
    EXPECT_FALSE(unanswered.error().isEmpty());
}

// A copy that hung while a later launch waited wakes with that launch's request in its socket;
// the launch has ended unanswered meanwhile, so no panel comes up for it now.
TEST(SingleInstance, ACopyThatWakesActsOnlyOnRequestsStillWaiting) {
    QTemporaryDir folder;
    RunningCopy running(folder.path(), /*hung=*/true);
    ASSERT_EQ(running.claim(), Claim::first);
    {
        SingleInstance gaveUp(folder.path(), std::chrono::milliseconds(300));
        EXPECT_EQ(gaveUp.claim(), Claim::unanswered);
    }
    running.wake();
    // Connections are taken in their order: once this one is answered, the stale one has been
    // looked at.
    SingleInstance later(folder.path());
    EXPECT_EQ(later.claim(), Claim::handedOver) << later.error().toStdString();
    EXPECT_EQ(running.shown, 1) << "only the launch that still waits is answered";
}

TEST(SingleInstance, WithoutAUsableFolderTheCopyRunsUnguarded) {
    QTemporaryDir parent;
    for (const QString& folder : {QString(), parent.filePath(QStringLiteral("missing"))}) {
        SingleInstance instance(folder);
        EXPECT_EQ(instance.claim(), Claim::unguarded) << folder.toStdString();
        EXPECT_FALSE(instance.error().isEmpty()) << folder.toStdString();
    }
}

} // namespace
} // namespace zv
