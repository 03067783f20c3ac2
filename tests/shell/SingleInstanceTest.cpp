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
// waits for the answer), until destroyed.
class RunningCopy {
public:
    explicit RunningCopy(const QString& folder) {
        m_thread.reset(QThread::create([this, folder] {
            SingleInstance instance(folder);
            m_claim = instance.claim();
            QObject::connect(&instance, &SingleInstance::activationRequested, [this] { ++shown; });
            m_claimed.release();
            QEventLoop().exec();
        }));
        m_thread->start();
        m_claimed.acquire();
    }
    ~RunningCopy() {
        m_thread->quit();
        m_thread->wait();
    }
    Claim claim() const { return m_claim; }

    std::atomic<int> shown = 0;

private:
    std::unique_ptr<QThread> m_thread;
    QSemaphore m_claimed;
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
    EXPECT_FALSE(later.error().isEmpty());

    // A copy that hangs but still listens takes the request into its socket and never answers:
    // that is no hand-over, or it would swallow every later launch.
    QLocalServer hung;
    hung.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(hung.listen(QDir(folder.path()).filePath(QStringLiteral("ZeloVantis.socket"))));
    SingleInstance unanswered(folder.path(), std::chrono::milliseconds(300));
    EXPECT_EQ(unanswered.claim(), Claim::unanswered);
    EXPECT_FALSE(unanswered.error().isEmpty());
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
