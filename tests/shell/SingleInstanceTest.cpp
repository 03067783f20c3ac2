#include "app/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

using Claim = SingleInstance::Claim;

TEST(SingleInstance, ALaterLaunchHandsOverToTheRunningCopy) {
    QTemporaryDir folder;
    SingleInstance running(folder.path());
    ASSERT_EQ(running.claim(), Claim::first) << running.error().toStdString();
    QSignalSpy shown(&running, &SingleInstance::activationRequested);

    SingleInstance later(folder.path());
    EXPECT_EQ(later.claim(), Claim::handedOver) << later.error().toStdString();
    EXPECT_TRUE(shown.wait(10000)) << "the running copy is asked to show itself";
    EXPECT_EQ(shown.size(), 1);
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

    SingleInstance next(folder.path());
    ASSERT_EQ(next.claim(), Claim::first) << next.error().toStdString();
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
