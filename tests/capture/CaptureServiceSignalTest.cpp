// Ctrl-C in a terminal, a closed terminal and a logout signal the whole process group or session,
// not only the application; a logout signals each of the session's processes by its id as well.
// Each case runs one capture in a process of its own group (as the application runs from a
// terminal), holds it inside the stand-in's call that switched the HALD node on, signals there,
// and looks at the grade the stand-in holds at the end.

#include "SettingsStore.h"
#include "SimScene.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SimPlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zv {
namespace {

using sim::ResolveSimHarness;

struct SignalCase {
    int signal;
    const char* name;
};

const SignalCase kSignals[] = {{SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGTERM, "SIGTERM"}};

// One capture on the blur scene in a process of its own group, on the road "continue" or
// "autoDisable", started once the stand-in holds the call that switches the HALD node on.
class HeldCapture {
public:
    explicit HeldCapture(const char* road) : sim(test::simScene(test::kBlurScene)) {
        const auto settings = store.open(test::simPlatformPaths(sim));
        settings->setOutputDirectory(output.path());
        settings->setShowName(QStringLiteral("Show"));
        settings->setLutQuality(LutQualityOption::standard33);
        settings->setPreflightScanEnabled(road == std::string_view("autoDisable"));
        m_arguments = {store.raw()->fileName(), sim.appPath(), ResolveSimHarness::pythonPath(),
                       QFileInfo(sim.state().value("requestPath").toString()).absolutePath(),
                       QString::fromLatin1(road)};
    }

    // Returns once the capture is inside the held call.
    ::testing::AssertionResult startHeld() {
        if (!sim.ok())
            return ::testing::AssertionFailure() << sim.error().toStdString();
        if (!sim.holdNextCall(QStringLiteral("SetNodeEnabled"), QJsonArray{1, true}))
            return ::testing::AssertionFailure() << "the stand-in holds no call";
        // A group of its own, as a shell gives a job it starts.
        capture.setChildProcessModifier([] { ::setpgid(0, 0); });
        capture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        capture.start(QStringLiteral(ZV_CAPTURE_UNDER_SIGNAL), m_arguments);
        if (!capture.waitForStarted(-1))
            return ::testing::AssertionFailure() << capture.errorString().toStdString();
        if (!sim.waitUntilHeld())
            return ::testing::AssertionFailure() << "the switch never came";
        return ::testing::AssertionSuccess();
    }

    // Lets the held call answer and waits for the capture's end; what it printed.
    QString finish() {
        EXPECT_TRUE(sim.releaseHeld());
        EXPECT_TRUE(capture.waitForFinished(-1));
        return QString::fromUtf8(capture.readAllStandardOutput());
    }

    // The clip's versions as the stand-in holds them: only its own, on it, nodes as they were.
    void expectGradeAsItWas() const {
        const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
        const QJsonObject clip = project["timeline"].toObject()["clips"].toArray()[0].toObject();
        EXPECT_EQ(clip["currentVersion"].toString(), QStringLiteral("Version 1"));
        const QJsonArray versions = clip["versions"].toArray();
        EXPECT_EQ(versions.size(), 1) << QJsonDocument(versions).toJson().toStdString();
        const QJsonArray nodes = versions[0]["layers"][0].toArray();
        EXPECT_FALSE(nodes[0]["enabled"].toBool()) << "HALD node left on";
        EXPECT_TRUE(nodes[1]["enabled"].toBool()) << "blur node left off";
    }

    ResolveSimHarness sim;
    SettingsStore store;
    QTemporaryDir output;
    QProcess capture;

private:
    QStringList m_arguments;
};

// The children of process `pid`, in all its threads.
QList<pid_t> childrenOf(qint64 pid) {
    QList<pid_t> found;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& entry : children.readAll().split(' ')) {
            if (!entry.trimmed().isEmpty())
                found.append(static_cast<pid_t>(entry.trimmed().toInt()));
        }
    }
    return found;
}

TEST(CaptureServiceSignal, ASignalToTheWholeGroupLeavesTheGradeAsItWas) {
    for (const char* road : {"continue", "autoDisable"}) {
        for (const SignalCase& signal : kSignals) {
            SCOPED_TRACE(std::string(road) + " " + signal.name);
            HeldCapture held(road);
            ASSERT_TRUE(held.startHeld());
            ASSERT_EQ(::kill(-static_cast<pid_t>(held.capture.processId()), signal.signal), 0);
            const QString said = held.finish();

            EXPECT_EQ(held.capture.exitStatus(), QProcess::NormalExit) << said.toStdString();
            EXPECT_EQ(held.capture.exitCode(), 0) << said.toStdString();
            held.expectGradeAsItWas();
        }
    }
}

// A logout sends SIGTERM to every process of the session by its id: the application and the
// program that has just switched the HALD node on, whose own session the group signal misses.
// The grade ends as it was, or the capture tells that it is not, with a failure status.
TEST(CaptureServiceSignal, SigtermToEachProcessByItsIdLeavesTheGradeAsItWasOrTold) {
    for (const char* road : {"continue", "autoDisable"}) {
        SCOPED_TRACE(road);
        HeldCapture held(road);
        ASSERT_TRUE(held.startHeld());
        const QList<pid_t> programs = childrenOf(held.capture.processId());
        ASSERT_FALSE(programs.isEmpty()) << "no program runs the held call";
        ASSERT_EQ(::kill(static_cast<pid_t>(held.capture.processId()), SIGTERM), 0);
        for (const pid_t program : programs)
            ::kill(program, SIGTERM);
        const QString said = held.finish();

        EXPECT_EQ(held.capture.exitStatus(), QProcess::NormalExit) << said.toStdString();
        if (held.capture.exitCode() == 2) {
            EXPECT_TRUE(said.contains(QStringLiteral("notification: Grade Not Restored: ")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("alert: "))) << said.toStdString();
            continue;
        }
        EXPECT_EQ(held.capture.exitCode(), 0) << said.toStdString();
        held.expectGradeAsItWas();
    }
}

} // namespace
} // namespace zv
