// Ctrl-C in a terminal, a closed terminal and a logout signal the whole process group or session,
// not only the application. Each case runs one capture in a process of its own group (as the
// application runs from a terminal), holds it inside the stand-in's call that switched the HALD
// node on, signals the whole group there, and looks at the grade the stand-in holds at the end.

#include "SettingsStore.h"
#include "SimScene.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SimPlatformPaths.h"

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

TEST(CaptureServiceSignal, ASignalToTheWholeGroupLeavesTheGradeAsItWas) {
    for (const char* road : {"continue", "autoDisable"}) {
        for (const SignalCase& signal : kSignals) {
            SCOPED_TRACE(std::string(road) + " " + signal.name);
            ResolveSimHarness sim(test::simScene(test::kBlurScene));
            ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
            SettingsStore store;
            QTemporaryDir output;
            {
                const auto settings = store.open(test::simPlatformPaths(sim));
                settings->setOutputDirectory(output.path());
                settings->setShowName(QStringLiteral("Show"));
                settings->setLutQuality(LutQualityOption::standard33);
                settings->setPreflightScanEnabled(road == std::string_view("autoDisable"));
            }
            const QString requestFolder =
                QFileInfo(sim.state().value("requestPath").toString()).absolutePath();
            ASSERT_TRUE(sim.holdNextCall(QStringLiteral("SetNodeEnabled"), QJsonArray{1, true}));

            QProcess capture;
            // A group of its own, as a shell gives a job it starts.
            capture.setChildProcessModifier([] { ::setpgid(0, 0); });
            capture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            capture.start(QStringLiteral(ZV_CAPTURE_UNDER_SIGNAL),
                          {store.raw()->fileName(), sim.appPath(), ResolveSimHarness::pythonPath(),
                           requestFolder, QString::fromLatin1(road)});
            ASSERT_TRUE(capture.waitForStarted(-1)) << capture.errorString().toStdString();
            ASSERT_TRUE(sim.waitUntilHeld());
            ASSERT_EQ(::kill(-static_cast<pid_t>(capture.processId()), signal.signal), 0);
            ASSERT_TRUE(sim.releaseHeld());
            ASSERT_TRUE(capture.waitForFinished(-1));
            const QString said = QString::fromUtf8(capture.readAllStandardOutput());

            EXPECT_EQ(capture.exitStatus(), QProcess::NormalExit) << said.toStdString();
            EXPECT_EQ(capture.exitCode(), 0) << said.toStdString();
            const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
            const QJsonObject clip =
                project["timeline"].toObject()["clips"].toArray()[0].toObject();
            EXPECT_EQ(clip["currentVersion"].toString(), QStringLiteral("Version 1"));
            const QJsonArray versions = clip["versions"].toArray();
            EXPECT_EQ(versions.size(), 1) << QJsonDocument(versions).toJson().toStdString();
            const QJsonArray nodes = versions[0]["layers"][0].toArray();
            EXPECT_FALSE(nodes[0]["enabled"].toBool()) << "HALD node left on";
            EXPECT_TRUE(nodes[1]["enabled"].toBool()) << "blur node left off";
        }
    }
}

} // namespace
} // namespace zv
