// Whole captures through the stand-in for the colour application, its scripting library and the
// real plug-in bundle: nothing of the bridge or the plug-in is mocked. The user's part (alerts)
// is scripted and notifications are recorded.

#include "CaptureFakes.h"
#include "CaptureFolderCases.h"
#include "MisbehavingPython.h"
#include "SettingsStore.h"
#include "SimScene.h"
#include "app/capture/CaptureError.h"
#include "app/capture/CaptureService.h"
#include "app/resolve/PythonStringLiteral.h"
#include "app/resolve/ResolveConnector.h"
#include "common/FileNameLength.h"
#include "testing/cubefile/CubeFile.h"
#include "testing/resolve-sim/GradeNodeRenderer.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SimPlatformPaths.h"
#include "tests/ScopedEnvironment.h"
#include "tests/resolve/ChannelBreaking.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace zv;
using namespace std::chrono_literals;
using sim::ResolveSimHarness;
using test::kBlurScene;
using test::Notification;
using test::simScene;

namespace {

// The HALD Generator and the grade, but nothing that reads the pattern back.
const char* const kNoLutGeneratorScene = R"({"version": "20.2.0", "project": {"timeline": {
    "currentItem": 0,
    "clips": [{"name": "A001", "source": {"width": 640, "height": 360},
               "layers": [[{"label": "HALD", "enabled": false, "ofx": {"mode": 0}},
                           {"label": "Warm", "lut": "@DEMO@/warm-grade.cube"}]]}]}}})";

// The bridge's limits for these tests: a stand-in that renders through the real bundle is slow on
// a machine running several suites at once, and only a hang should reach them.
const BridgeLimits kBusyMachineLimits{60s, 30s, 30s};

// One stand-in, settings of the test's own with an output folder, and a service that drives
// them through the request folder the plug-in inside the stand-in watches.
class SimCapture {
public:
    // python: an interpreter to use instead of the stand-in's own.
    template <typename Scene>
    explicit SimCapture(const Scene& sceneSource, std::chrono::milliseconds consumption = 60s,
                        const QString& python = {}, BridgeLimits limits = kBusyMachineLimits)
        : sim(sceneSource), m_paths(pathsFor(sim, python)),
          m_requestFolder(QFileInfo(sim.state().value("requestPath").toString()).absolutePath()),
          connector(m_paths, limits), settings(store.open(m_paths)),
          service(connector, TriggerFileManager(m_requestFolder), alerts, notifier, consumption) {
        settings->setOutputDirectory(output.path());
        settings->setShowName(QStringLiteral("Show"));
        settings->setLutQuality(LutQualityOption::standard33);
        QObject::connect(&service, &CaptureService::stateChanged,
                         [this](const CaptureState& state) { states.append(state); });
    }

    bool ready() const { return sim.ok() && settings->resolveScriptLibPath() == sim.libraryPath(); }
    // Names captures from this template alone, through a preset of its own, selected.
    void nameWith(const QString& templateText) {
        const NamingPreset preset{QUuid::createUuid(), "Only", templateText, {}, {}, {}, {}};
        settings->setSavedPresets({preset});
        settings->setSelectedPresetId(preset.id);
    }
    QString request() const { return m_requestFolder + QStringLiteral("/mireth_request.tmp"); }
    QString response() const { return m_requestFolder + QStringLiteral("/mireth_response.tmp"); }
    QString cube(const QString& name) const { return output.filePath(name + ".cube"); }
    // Captures with auto-disable as the answer to the preflight alert; gives the name the LUT was
    // to take.
    QString captureWithAutoDisable() {
        alerts.answerPreflight({PreflightChoice::autoDisable, false});
        const QString name = settings->generateFilename();
        service.capture(*settings);
        return name;
    }

    // The current clip's version as the stand-in holds it now.
    QJsonObject clip() const {
        const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
        return project["timeline"].toObject()["clips"].toArray()[0].toObject();
    }
    // The switch of node `index` (from 0) in the clip's first version.
    bool nodeEnabled(int index) const {
        const QJsonArray versions = clip()["versions"].toArray();
        const QJsonArray nodes = versions[0].toObject()["layers"].toArray()[0].toArray();
        return nodes[index].toObject()["enabled"].toBool();
    }
    // Clip `index` of the timeline as the stand-in holds it now.
    QJsonObject clipAt(int index) const {
        const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
        return project["timeline"].toObject()["clips"].toArray()[index].toObject();
    }
    // Each switch with the graph it was made in: "clips[0] layer 1 [1,true]".
    QStringList switchesWhere() const {
        QStringList found;
        for (const QJsonObject& entry : sim.calls()) {
            if (entry.value("call").toString() == QLatin1String("NodeGraph.SetNodeEnabled"))
                found.append(entry.value("object").toString() + QLatin1Char(' ') +
                             QString::fromUtf8(QJsonDocument(entry.value("args").toArray())
                                                   .toJson(QJsonDocument::Compact)));
        }
        return found;
    }
    QStringList switches() const {
        QStringList found;
        for (const QJsonObject& entry : sim.calls()) {
            if (entry.value("call").toString() == QLatin1String("NodeGraph.SetNodeEnabled"))
                found.append(QString::fromUtf8(
                    QJsonDocument(entry.value("args").toArray()).toJson(QJsonDocument::Compact)));
        }
        return found;
    }

    ResolveSimHarness sim;

private:
    static PlatformPaths pathsFor(const ResolveSimHarness& sim, const QString& python) {
        PlatformPaths paths = test::simPlatformPaths(sim);
        if (!python.isEmpty())
            paths.pythonCandidates = {python};
        return paths;
    }

    PlatformPaths m_paths;
    QString m_requestFolder;

public:
    ResolveConnector connector;
    SettingsStore store;
    std::unique_ptr<CaptureSettings> settings;
    QTemporaryDir output;
    test::ScriptedCaptureAlerts alerts;
    test::RecordingNotifier notifier;
    CaptureService service;
    QList<CaptureState> states;
};

// The edge size of the cube file; 0 when it is missing or not a well-formed cube.
int cubeSize(const QString& path) {
    const test::CubeFile cube = test::CubeFile::read(path.toStdString());
    return cube.ok() ? cube.size : 0;
}

// The lattice of a cube with this edge size, one pixel per point, red fastest.
sim::Image lattice(int size) {
    sim::Image image(size * size * size, 1);
    const auto scale = static_cast<float>(size - 1);
    for (int i = 0; i < image.width; ++i) {
        float* p = image.pixel(i, 0);
        p[0] = static_cast<float>(i % size) / scale;
        p[1] = static_cast<float>(i / size % size) / scale;
        p[2] = static_cast<float>(i / (size * size)) / scale;
    }
    return image;
}

sim::Image graded(sim::Image image, const QString& lutPath) {
    sim::NodeEffect grade;
    grade.kind = sim::NodeEffect::Kind::Lut;
    grade.lutPath = lutPath;
    sim::GradeNodeRenderer renderer;
    EXPECT_EQ(renderer.apply(grade, image), QString()) << lutPath.toStdString();
    return image;
}

// The cube of the given size holds the demo scene's warm grade at every one of its lattice points:
// applied as a LUT node, it grades its own lattice as the stand-in's warm grade does.
void expectWarmGrade(const QString& path, int size, float tolerance = 1e-5f) {
    ASSERT_EQ(cubeSize(path), size) << path.toStdString();
    const sim::Image captured = graded(lattice(size), path);
    const sim::Image expected =
        graded(lattice(size), ResolveSimHarness::demoFolder() + QStringLiteral("/warm-grade.cube"));
    for (std::size_t i = 0; i < captured.rgba.size(); ++i)
        ASSERT_NEAR(captured.rgba[i], expected.rgba[i], tolerance) << "value " << i;
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The digits after the point in the file's last number.
qsizetype lastDecimals(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray last = file.readAll().trimmed().split('\n').last().split(' ').last();
    return last.size() - last.indexOf('.') - 1;
}

// Every file and folder below root, hidden ones too, as relative paths in sorted order.
QStringList entriesBelow(const QString& root) {
    QStringList found;
    for (QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        found.append(QDir(root).relativeFilePath(it.next()));
    found.sort();
    return found;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The switches a capture on the request file makes: the HALD node on, then off again.
const QStringList kHaldOnAndOff = {QStringLiteral("[1,true]"), QStringLiteral("[1,false]")};

} // namespace

// A leftover answer from an earlier capture is removed before the request goes out, so it is
// never shown for this one.
TEST(CaptureServiceSim, NormalCaptureWritesTheScenesGradeAndBumpsTheVersion) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    put(run.response(), "Failed to write LUT file: an old capture");
    const QString name = run.settings->generateFilename();

    run.service.capture(*run.settings);

    const QString message = name + QStringLiteral(".cube");
    EXPECT_EQ(run.states,
              QList<CaptureState>({CaptureState::capturing(), CaptureState::success(message)}));
    EXPECT_EQ(run.notifier.shown, QList<Notification>({{QStringLiteral("LUT Captured"), message}}));
    expectWarmGrade(run.cube(name), 33);
    EXPECT_EQ(run.settings->versionNumber(), 2);
    EXPECT_EQ(run.service.lastCapturedFile(), run.cube(name));
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_FALSE(QFile::exists(run.response()));
    EXPECT_EQ(run.switches(), kHaldOnAndOff);
    EXPECT_FALSE(run.nodeEnabled(0));
    EXPECT_EQ(run.sim.state()["lutListRefreshCount"].toInt(), 0);
    EXPECT_EQ(QDir(run.output.path()).entryList(QDir::Files), QStringList({name + ".cube"}));
}

// Two of the user's application processes share one request and one response. A capture that
// starts while another one waits for the plug-in would replace its request, and one of the two
// would end with someone else's LUT or none: the second is refused and says why, and the first
// ends as if alone.
TEST(CaptureServiceSim, ASecondCaptureAtOnceSaysAnotherIsRunning) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QString name = run.settings->generateFilename();

    // The other process: its own settings and bridge, the same request folder.
    SettingsStore otherStore;
    const std::unique_ptr<CaptureSettings> otherSettings =
        otherStore.open(test::simPlatformPaths(run.sim));
    QTemporaryDir otherOutput;
    otherSettings->setOutputDirectory(otherOutput.path());
    otherSettings->setShowName(QStringLiteral("Other"));
    ResolveConnector otherConnector(test::simPlatformPaths(run.sim), kBusyMachineLimits);
    test::ScriptedCaptureAlerts otherAlerts;
    test::RecordingNotifier otherNotifier;
    CaptureService other(otherConnector,
                         TriggerFileManager(QFileInfo(run.request()).absolutePath()), otherAlerts,
                         otherNotifier, 60s);

    // Started once the first capture's request is out, while it waits for the plug-in.
    bool started = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (started || !QFile::exists(run.request()))
            return;
        started = true;
        other.capture(*otherSettings);
    });
    watch.start();
    run.service.capture(*run.settings);
    watch.stop();

    ASSERT_TRUE(started) << "the request was never seen";
    EXPECT_EQ(other.state(), CaptureState::error(CaptureLock::anotherCaptureRunning()));
    EXPECT_EQ(QDir(otherOutput.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
    expectWarmGrade(run.cube(name), 33);

    // Once it has ended, the other process captures as usual.
    other.capture(*otherSettings);
    EXPECT_EQ(other.state().kind(), CaptureState::Kind::success)
        << other.state().message().toStdString();
}

// Whatever the naming fields and the folder hold, the capture's verdict is the file the plug-in
// wrote: line breaks in the name, blanks before the folder, a relative folder, ".." in it; an
// empty name is refused before anything is sent.
TEST(CaptureServiceSim, TheVerdictFollowsTheFileThePlugInWrote) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.nameWith(QStringLiteral("{show}"));
    const QString out = run.output.path();
    ASSERT_TRUE(QDir(out).mkpath(QStringLiteral("sub")));
    test::ScopedEnvironment environment;
    ASSERT_TRUE(environment.changeDirectory(
        QFile::encodeName(QFileInfo(out).absolutePath()).toStdString()));
    const QString relative = QFileInfo(out).fileName();

    struct Case {
        QString folder;
        QString name;
        QString written; // empty: refused
    };
    const Case cases[] = {
        {out, QStringLiteral("my\nshow\r"), out + QStringLiteral("/my show .cube")},
        {QStringLiteral("  ") + out, QStringLiteral("Lead"), out + QStringLiteral("/Lead.cube")},
        {relative, QStringLiteral("Rel"), out + QStringLiteral("/Rel.cube")},
        {out + QStringLiteral("/sub/.."), QStringLiteral("Up"), out + QStringLiteral("/Up.cube")},
        {out, QStringLiteral("\n"), QString()},
    };
    qint64 version = run.settings->versionNumber();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " | " + c.name.toStdString());
        run.settings->setOutputDirectory(c.folder);
        run.settings->setShowName(c.name);
        run.service.capture(*run.settings);
        if (c.written.isEmpty()) {
            EXPECT_EQ(run.service.state(),
                      CaptureState::error(QStringLiteral("The LUT file name is empty - fill in "
                                                         "the naming fields or choose another "
                                                         "preset")));
            EXPECT_EQ(run.settings->versionNumber(), version);
            continue;
        }
        EXPECT_EQ(run.service.state().kind(), CaptureState::Kind::success)
            << run.service.state().message().toStdString();
        EXPECT_EQ(cubeSize(c.written), 33);
        ASSERT_TRUE(run.service.lastCapturedFile());
        EXPECT_EQ(QFileInfo(*run.service.lastCapturedFile()).canonicalFilePath(),
                  QFileInfo(c.written).canonicalFilePath());
        EXPECT_EQ(run.settings->versionNumber(), ++version);
    }
    environment.restore();
    EXPECT_FALSE(QFile::exists(run.request()));
    QStringList expected{"Lead.cube", "Rel.cube", "Up.cube", "my show .cube"};
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), expected);
}

TEST(CaptureServiceSim, DrxStillAndLutListRefreshFollowTheSettings) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    QTemporaryDir stills;
    run.settings->setDrxOutputDirectory(stills.path());
    run.settings->setExportDrx(true);
    run.settings->setRefreshLutListAfterCapture(true);
    const QString first = run.settings->generateFilename();

    run.service.capture(*run.settings);
    EXPECT_EQ(run.service.state(), CaptureState::success(first + QStringLiteral(".cube + DRX")));
    EXPECT_TRUE(QFile::exists(stills.filePath(first + ".drx")));
    EXPECT_EQ(run.sim.state()["lutListRefreshCount"].toInt(), 1);

    run.settings->setExportDrx(false);
    run.settings->setRefreshLutListAfterCapture(false);
    const QString second = run.settings->generateFilename();
    ASSERT_NE(second, first);
    run.service.capture(*run.settings);
    EXPECT_EQ(run.service.state(), CaptureState::success(second + QStringLiteral(".cube")));
    EXPECT_TRUE(QFile::exists(run.cube(second)));
    EXPECT_EQ(QDir(stills.path()).entryList(QDir::Files), QStringList({first + ".drx"}));
    EXPECT_EQ(run.sim.state()["lutListRefreshCount"].toInt(), 1);
}

// A blur between the two plug-in nodes makes the plug-in warn about the LUT it wrote. The warning
// is shown when asked for; either way the LUT counts and the answer is removed.
TEST(CaptureServiceSim, PlugInWarningsEndInWarningWhenAskedFor) {
    SimCapture run(simScene(kBlurScene));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setPreflightScanEnabled(false);
    const QString first = run.settings->generateFilename();

    run.service.capture(*run.settings);
    ASSERT_EQ(run.service.state().kind(), CaptureState::Kind::warning)
        << run.service.state().message().toStdString();
    const QString warning = run.service.state().message();
    EXPECT_TRUE(warning.contains(QStringLiteral("spatial"))) << warning.toStdString();
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("LUT Saved (Warning)"), warning}}));
    EXPECT_EQ(cubeSize(run.cube(first)), 33);
    EXPECT_EQ(run.service.lastCapturedFile(), run.cube(first));
    EXPECT_EQ(run.settings->versionNumber(), 2);
    EXPECT_FALSE(QFile::exists(run.response()));

    run.settings->setWarnOnSpatialCorruption(false);
    const QString second = run.settings->generateFilename();
    run.service.capture(*run.settings);
    EXPECT_EQ(run.service.state(), CaptureState::success(second + QStringLiteral(".cube")));
    EXPECT_EQ(run.notifier.shown.last(),
              (Notification{QStringLiteral("LUT Captured"), second + QStringLiteral(".cube")}));
    EXPECT_FALSE(QFile::exists(run.response()));
}

// Nothing reads the pattern back: the capture gives up, the request is removed and the HALD node
// is off again.
TEST(CaptureServiceSim, TimesOutWhenNothingConsumesTheRequest) {
    SimCapture run(simScene(kNoLutGeneratorScene), 1500ms);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.service.capture(*run.settings);

    const QString timeout =
        QStringLiteral("Capture timed out - ensure LUT Generator node is in the chain");
    EXPECT_EQ(run.states,
              QList<CaptureState>({CaptureState::capturing(), CaptureState::error(timeout)}));
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Capture Failed"), timeout}}));
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_EQ(run.switches(), kHaldOnAndOff);
    EXPECT_FALSE(run.nodeEnabled(0));
    EXPECT_EQ(run.settings->versionNumber(), 1);
    EXPECT_EQ(run.service.lastCapturedFile(), std::nullopt);
    EXPECT_EQ(QDir(run.output.path()).entryList(QDir::Files), QStringList());
}

// No HALD node to switch on: the capture fails with the bridge's text and takes its request back.
TEST(CaptureServiceSim, NoHaldNodeFailsAndRemovesTheRequest) {
    SimCapture run(simScene(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"layers": [[{"label": "Warm", "lut": "@DEMO@/warm-grade.cube"}]]}]}}})"));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setPreflightScanEnabled(false);
    run.service.capture(*run.settings);

    const QString text = QStringLiteral("No Zelo Vantis node found in any graph. Add a Zelo Vantis "
                                        "node in Resolve's Color page.");
    EXPECT_EQ(run.service.state().kind(), CaptureState::Kind::error);
    EXPECT_TRUE(run.service.state().message().contains(text))
        << run.service.state().message().toStdString();
    EXPECT_EQ(run.notifier.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_TRUE(run.switches().isEmpty());
    EXPECT_EQ(run.settings->versionNumber(), 1);
}

// The plug-in takes the request but cannot publish the LUT (its writer refuses 20 decimals) and
// says why in its answer. That is a failure with the plug-in's reason, not a success: the older
// file at the path is no proof of a capture.
TEST(CaptureServiceSim, AConsumedRequestWithoutALutIsAFailureWithThePlugInsReason) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QString path = run.cube(QStringLiteral("Look"));
    put(path, "an older LUT");
    CaptureExportOverride choices;
    choices.outputDirectory = run.output.path();
    choices.filename = QStringLiteral("Look");
    choices.decimalPrecision = 20;
    run.alerts.answerOverwrite(true);

    run.service.capture(*run.settings, choices);

    const QString reason = QStringLiteral("Failed to write LUT file: ") + path +
                           QStringLiteral(" (decimal precision 20 is not from 1 to 16)");
    EXPECT_EQ(run.service.state(), CaptureState::error(reason));
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Capture Failed"), reason}}));
    EXPECT_EQ(contents(path), QByteArray("an older LUT"));
    EXPECT_EQ(run.service.lastCapturedFile(), std::nullopt);
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_FALSE(QFile::exists(run.response()));
    EXPECT_FALSE(run.nodeEnabled(0));
}

TEST(CaptureServiceSim, OverwriteQuestionAnsweredBothWays) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QString name = run.settings->generateFilename();
    put(run.cube(name), "an older LUT");

    run.alerts.answerOverwrite(false);
    run.service.capture(*run.settings);
    EXPECT_EQ(run.service.state(), CaptureState::idle());
    EXPECT_EQ(contents(run.cube(name)), QByteArray("an older LUT"));
    EXPECT_TRUE(run.switches().isEmpty());
    EXPECT_TRUE(run.notifier.shown.isEmpty());

    run.alerts.answerOverwrite(true);
    run.service.capture(*run.settings);
    EXPECT_EQ(run.alerts.overwriteQuestions, QStringList({name + ".cube", name + ".cube"}));
    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
    expectWarmGrade(run.cube(name), 33);
    EXPECT_EQ(run.settings->versionNumber(), 2);
}

// The scan finds the blur; each of the alert's buttons, on a stand-in of its own.
TEST(CaptureServiceSim, PreflightAlertCancel) {
    SimCapture run(simScene(kBlurScene));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.alerts.answerPreflight({PreflightChoice::cancel, true});
    run.service.capture(*run.settings);

    ASSERT_EQ(run.alerts.preflightWarnings.size(), 1);
    ASSERT_EQ(run.alerts.preflightWarnings[0].size(), 1);
    EXPECT_EQ(run.alerts.preflightWarnings[0][0].tier, QStringLiteral("blocklist"));
    EXPECT_EQ(run.alerts.preflightWarnings[0][0].toolName, QStringLiteral("Blur"));
    EXPECT_EQ(run.states, QList<CaptureState>({CaptureState::capturing(), CaptureState::idle()}));
    EXPECT_TRUE(run.notifier.shown.isEmpty());
    EXPECT_TRUE(run.switches().isEmpty());
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_EQ(run.settings->versionNumber(), 1);

    // The box was ticked: no scan and no alert for the rest of the session.
    EXPECT_TRUE(run.service.suppressPreflightWarning());
    run.service.capture(*run.settings);
    EXPECT_EQ(run.alerts.preflightWarnings.size(), 1);
    EXPECT_EQ(run.service.state().kind(), CaptureState::Kind::warning);
}

// The application began to end while the capture talked to the colour application: the alert
// the scan then asks for is answered "Cancel" without being shown, and the HALD node was never
// switched on.
TEST(CaptureServiceSim, AlertsCancelledWhileTheBridgeWorksEndItAsCancel) {
    SimCapture run(simScene(kBlurScene));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    // Runs on the first event loop the capture turns, while its first bridge program runs.
    QTimer::singleShot(0, &run.service, [&run] { run.service.cancelAlerts(); });
    run.service.capture(*run.settings);

    EXPECT_TRUE(run.alerts.preflightWarnings.isEmpty());
    EXPECT_EQ(run.states, QList<CaptureState>({CaptureState::capturing(), CaptureState::idle()}));
    EXPECT_TRUE(run.notifier.shown.isEmpty());
    EXPECT_TRUE(run.switches().isEmpty());
    EXPECT_FALSE(run.nodeEnabled(0));
    EXPECT_FALSE(QFile::exists(run.request()));
}

TEST(CaptureServiceSim, PreflightAlertContinueAnyway) {
    SimCapture run(simScene(kBlurScene));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.alerts.answerPreflight({PreflightChoice::continueAnyway, false});
    const QString name = run.settings->generateFilename();
    run.service.capture(*run.settings);

    EXPECT_EQ(run.alerts.preflightWarnings.size(), 1);
    EXPECT_EQ(run.service.state().kind(), CaptureState::Kind::warning);
    EXPECT_EQ(cubeSize(run.cube(name)), 33);
    EXPECT_EQ(run.switches(), kHaldOnAndOff);
    EXPECT_FALSE(run.service.suppressPreflightWarning());
}

// The capture runs on a temporary version with the blur off: the LUT is the grade alone, and the
// clip is left on its own version with its nodes as they were.
// A HALD node that stays on is tried once more, then told as a failure the user must act on: the
// state, a notification and an alert say so, also in an application that is ending, which waits
// for the capture's end (told after both) before it goes.
TEST(CaptureServiceSim, AHaldNodeThatStaysOnIsTold) {
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "application ending" : "running");
        QJsonObject refusing = simScene(kBlurScene);
        refusing.insert("failing", QJsonArray{"NodeGraph.SetNodeEnabled"});
        // Nothing switches on, so the plug-in never consumes the request.
        SimCapture run(refusing, 1s);
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        run.settings->setPreflightScanEnabled(false);
        if (ending)
            run.service.cancelAlerts();
        QSignalSpy ended(&run.service, &CaptureService::captureEnded);
        run.alerts.onCleanupFailure = [&] {
            EXPECT_EQ(ended.count(), 0);
        };
        run.service.capture(*run.settings);
        EXPECT_EQ(ended.count(), 1);

        const CaptureState state = run.service.state();
        EXPECT_EQ(state.kind(), CaptureState::Kind::error);
        // What to do first, the reason last.
        EXPECT_TRUE(state.message().startsWith(QStringLiteral(
            R"(Switch off the HALD node (Clip L1 node 1, labeled "HALD") of the clip "A001" )"
            R"((video track 1, clip 1) on its version "Version 1")")))
            << state.message().toStdString();
        EXPECT_TRUE(state.message().contains(
            QStringLiteral(" in Resolve's Color page before you render: while it is on, every "
                           "render shows the pattern. It could not be switched off: ")));
        EXPECT_TRUE(
            state.message().endsWith(QStringLiteral("Resolve did not switch off Clip L1 node 1")));
        EXPECT_TRUE(run.service.lastCleanupFailed());
        EXPECT_EQ(run.notifier.shown,
                  QList<Notification>({{QStringLiteral("Grade Not Restored"), state.message()}}));
        EXPECT_EQ(run.alerts.cleanupFailures, QList<QString>({state.message()}));
        // The program's own switch-off, then the clean-up and its second attempt.
        EXPECT_EQ(run.switches(), QStringList({"[1,true]", "[1,false]", "[1,false]", "[1,false]"}));
        EXPECT_FALSE(QFile::exists(run.request()));
    }
}

TEST(CaptureServiceSim, PreflightAlertAutoDisable) {
    SimCapture run(simScene(kBlurScene));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QJsonObject clipBefore = run.clip();
    const QString name = run.captureWithAutoDisable();

    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
    EXPECT_EQ(run.notifier.shown.size(), 1);
    expectWarmGrade(run.cube(name), 33);
    EXPECT_EQ(run.settings->versionNumber(), 2);
    EXPECT_EQ(run.clip(), clipBefore);
    EXPECT_FALSE(QFile::exists(run.request()));
}

// The program holding the HALD node ends right after Resolve switched it on, without saying it
// switched it off: killed by a signal to it alone, crashed, raised (a lost connection), ended
// without an outcome or stopped at its time limit, also when the library wrote what reads like the
// program's own refusal or a load failure. The node ends off all the same (by the program's own
// clean-up or the switch-off that follows); when the switch-off is refused, the grade is told as
// not restored (state, notification, alert).
TEST(CaptureServiceSim, AHoldEndedAfterTheSwitchIsFollowedByTheSwitchOff) {
    struct Case {
        const char* name;
        const char* afterSwitch;
        const char* onLoad = "";
    };
    const Case cases[] = {
        {"SIGTERM", "        os.kill(os.getpid(), signal.SIGTERM)\n        time.sleep(60)\n"},
        {"SIGKILL", "        os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"abort", "        os.abort()\n"},
        {"raised", "        raise RuntimeError('lost the connection to Resolve')\n"},
        {"no outcome", "        sys.stdout.flush()\n        os._exit(0)\n"},
        {"time limit", "        time.sleep(600)\n"},
        {"a library's error line, then raised",
         "        sys.stdout.write('\\nERROR: lost connection to Resolve\\n')\n"
         "        sys.stdout.flush()\n"
         "        raise RuntimeError('lost the connection to Resolve')\n"},
        {"a library's error line, then killed",
         "        sys.stdout.write('\\nERROR: lost connection to Resolve\\n')\n"
         "        sys.stdout.flush()\n"
         "        os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"a library's error without a line break, then killed",
         "        os.write(1, b'ERROR: lost connection')\n"
         "        os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"logging's default format on standard output, then raised",
         "        import logging\n"
         "        logging.basicConfig(stream=sys.stdout)\n"
         "        logging.getLogger('fusionscript').error('lost connection')\n"
         "        raise RuntimeError('lost the connection to Resolve')\n"},
        {"a deprecation error line as the library loads, killed after the switch",
         "        os.kill(os.getpid(), signal.SIGKILL)\n",
         "print('ERROR: this scripting API is deprecated', flush=True)\n"},
        {"an ImportError naming the library",
         "        raise ImportError('fusionscript: the connection to Resolve was lost')\n"},
    };
    for (const Case& c : cases) {
        for (const bool offRefused : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (offRefused ? ", switch-off refused" : ""));
            QTemporaryDir folder;
            // The switch-off is refused by answering False without switching.
            const QString python = test::writeMisbehavingPython(
                folder.path(), "SetNodeEnabled", "args[0] == 1",
                QByteArray("    if args[1]:\n        real()\n") + c.afterSwitch + "    return " +
                    (offRefused ? "False" : "real()") + "\n",
                false, c.onLoad);
            const bool timeLimit = c.name == std::string_view("time limit");
            for (std::chrono::milliseconds limit = timeLimit ? 8s
                                                             : kBusyMachineLimits.scriptTimeout;
                 ; limit *= 2) {
                BridgeLimits limits = kBusyMachineLimits;
                limits.scriptTimeout = limit;
                // The program's limit grows by the wait for the plug-in.
                SimCapture run(simScene(kBlurScene), timeLimit ? 2s : 60s, python, limits);
                ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
                run.settings->setPreflightScanEnabled(false);
                run.service.capture(*run.settings);
                // A busy machine stopped a program before the switch at the short limit: again,
                // with more time.
                if (run.switches().isEmpty() && limit < kBusyMachineLimits.scriptTimeout)
                    continue;

                ASSERT_EQ(run.switches().value(0), QStringLiteral("[1,true]"));
                EXPECT_FALSE(QFile::exists(run.request()));
                ASSERT_EQ(run.notifier.shown.size(), 1);
                if (!offRefused) {
                    EXPECT_FALSE(run.nodeEnabled(0)) << "HALD node left on";
                    EXPECT_NE(run.notifier.shown[0].title, QStringLiteral("Grade Not Restored"));
                    EXPECT_TRUE(run.alerts.cleanupFailures.isEmpty());
                    EXPECT_FALSE(run.service.lastCleanupFailed());
                    break;
                }
                EXPECT_TRUE(run.nodeEnabled(0));
                const QString told = run.service.state().message();
                EXPECT_TRUE(
                    told.startsWith(QStringLiteral("Switch off the HALD node (Clip L1 node 1")))
                    << told.toStdString();
                EXPECT_EQ(run.notifier.shown,
                          QList<Notification>({{QStringLiteral("Grade Not Restored"), told}}));
                EXPECT_EQ(run.alerts.cleanupFailures, QList<QString>({told}));
                EXPECT_TRUE(run.service.lastCleanupFailed());
                break;
            }
        }
    }
}

// A switch-off that worked is no failure whatever the library writes after it, a line that reads
// like the program's own error included: the node is off, the capture stands.
TEST(CaptureServiceSim, ALibrarysErrorLineAfterAWorkingSwitchOffIsNoFailure) {
    QTemporaryDir folder;
    const QString python =
        test::writeMisbehavingPython(folder.path(), "SetNodeEnabled", "args == (1, False)",
                                     "    answer = real()\n"
                                     "    sys.stdout.write('ERROR: socket closed\\n')\n"
                                     "    sys.stdout.flush()\n"
                                     "    return answer\n");
    SimCapture run(ResolveSimHarness::demoScenePath(), 60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QString name = run.settings->generateFilename();
    run.service.capture(*run.settings);

    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")))
        << run.service.state().message().toStdString();
    EXPECT_EQ(run.switches(), kHaldOnAndOff);
    EXPECT_FALSE(run.nodeEnabled(0));
    EXPECT_FALSE(run.service.lastCleanupFailed());
    EXPECT_TRUE(run.alerts.cleanupFailures.isEmpty());
}

// Only the deletion of the temporary version fails, in the program's clean-up and again: the clip
// is back on its own version, so nothing asks the user to load a version that is loaded, and the
// HALD node, only ever on in the temporary version, is not on where the clip is: a switch-off of
// the user's node that Resolve would refuse is never asked for. A LUT that was written counts,
// with a warning naming the version left to delete and the message of the capture (its DRX still
// too); a capture that wrote none fails with the plug-in's reason and names it as well.
TEST(CaptureServiceSim, ATemporaryVersionLeftBehindIsToldBesideTheCapturesOutcome) {
    struct Case {
        const char* name;
        bool lutWritten;
        bool drx;
    };
    const Case cases[] = {
        {"LUT written", true, false},
        {"LUT and DRX still written", true, true},
        {"no LUT", false, false},
    };
    QTemporaryDir folder;
    // Refused by answering False, in the programs that switch the user's node off, not in the
    // capture's own temporary version.
    const QString python = test::writeMisbehavingPython(
        folder.path(), "SetNodeEnabled",
        "args == (1, False) and 'temp_name' not in sys._getframe(1).f_globals",
        "    return False\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject scene = simScene(kBlurScene);
        scene.insert("failing", QJsonArray{"TimelineItem.DeleteVersionByName"});
        // An album for the still.
        QJsonObject project = scene["project"].toObject();
        project.insert("gallery",
                       QJsonObject{{"albums", QJsonArray{QJsonObject{{"name", "Stills"}}}},
                                   {"currentAlbum", 0}});
        scene["project"] = project;
        SimCapture run(scene, 60s, python);
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        QTemporaryDir stills;
        run.settings->setDrxOutputDirectory(stills.path());
        run.alerts.answerPreflight({PreflightChoice::autoDisable, false});
        const QString name = run.settings->generateFilename();
        CaptureExportOverride choices;
        choices.outputDirectory = run.output.path();
        choices.filename = name;
        choices.lutQuality = LutQualityOption::standard33;
        // 20 the plug-in's writer refuses, and says so in its answer.
        choices.decimalPrecision = c.lutWritten ? 6 : 20;
        choices.exportDrx = c.drx;
        run.service.capture(*run.settings, choices);

        const QJsonArray versions = run.clip()["versions"].toArray();
        ASSERT_EQ(versions.size(), 2);
        const QString temporary = versions[1]["name"].toString();
        EXPECT_EQ(run.clip()["currentVersion"].toString(), QStringLiteral("Version 1"));
        EXPECT_FALSE(run.nodeEnabled(0)) << "HALD node left on";
        const QString left = QStringLiteral("\n\nResolve did not delete the temporary version \"") +
                             temporary +
                             QStringLiteral("\" that the capture made on the clip: delete it in "
                                            "Resolve's Color page.");
        EXPECT_TRUE(run.alerts.cleanupFailures.isEmpty());
        EXPECT_FALSE(run.service.lastCleanupFailed());
        if (!c.lutWritten) {
            const QString message = QStringLiteral("Failed to write LUT file: ") + run.cube(name) +
                                    QStringLiteral(" (decimal precision 20 is not from 1 to 16)") +
                                    left;
            EXPECT_EQ(run.service.state(), CaptureState::error(message));
            EXPECT_EQ(run.notifier.shown,
                      QList<Notification>({{QStringLiteral("Capture Failed"), message}}));
            EXPECT_EQ(run.service.lastCapturedFile(), std::nullopt);
            continue;
        }
        const QString message = name +
                                (c.drx ? QStringLiteral(".cube + DRX") : QStringLiteral(".cube")) +
                                QStringLiteral(" was captured.") + left;
        EXPECT_EQ(run.service.state(), CaptureState::warning(message));
        EXPECT_EQ(run.notifier.shown,
                  QList<Notification>({{QStringLiteral("LUT Saved (Warning)"), message}}));
        expectWarmGrade(run.cube(name), 33);
        EXPECT_EQ(run.service.lastCapturedFile(), std::optional<QString>(run.cube(name)));
        EXPECT_EQ(QFile::exists(stills.filePath(name + ".drx")), c.drx);
    }
}

// The auto-disable program is killed or aborts once in its own clean-up, after the LUT was
// written: the bridge puts the clip back, so the capture ends as the LUT's, with the version
// number moved on.
TEST(CaptureServiceSim, AnAutoDisableProgramKilledInItsCleanUpStillCountsTheLut) {
    struct Case {
        const char* method;
        const char* when;
        const char* misbehave;
    };
    const Case cases[] = {
        {"LoadVersionByName", "args[0] == 'Version 1'",
         "    os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"DeleteVersionByName", "True", "    os.kill(os.getpid(), signal.SIGKILL)\n"},
        {"DeleteVersionByName", "True", "    os.abort()\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.misbehave);
        QTemporaryDir folder;
        const QString python =
            test::writeMisbehavingPython(folder.path(), c.method, c.when, c.misbehave, true);
        SimCapture run(simScene(kBlurScene), 60s, python);
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        const QJsonObject clipBefore = run.clip();
        const QString name = run.captureWithAutoDisable();

        EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
        expectWarmGrade(run.cube(name), 33);
        EXPECT_EQ(run.settings->versionNumber(), 2);
        EXPECT_EQ(run.service.lastCapturedFile(), std::optional<QString>(run.cube(name)));
        EXPECT_EQ(run.clip(), clipBefore);
        EXPECT_TRUE(run.alerts.cleanupFailures.isEmpty());
        // The program did misbehave: a capture it left alone ends the same way.
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("misbehaved"))));
    }
}

// The LUT is written, then the HALD node stays on: the grade is told as not restored, and the
// written file still moves the version number on and is the last captured file, so the next
// capture does not take its name.
TEST(CaptureServiceSim, ALutWrittenBeforeAFailedCleanUpIsCounted) {
    QTemporaryDir folder;
    const QString python = test::writeMisbehavingPython(folder.path(), "SetNodeEnabled",
                                                        "args == (1, False)", "    return False\n");
    SimCapture run(simScene(kBlurScene), 60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setPreflightScanEnabled(false);
    const QString name = run.settings->generateFilename();
    run.service.capture(*run.settings);

    const QString told = run.service.state().message();
    EXPECT_EQ(run.service.state().kind(), CaptureState::Kind::error);
    EXPECT_TRUE(told.startsWith(QStringLiteral("Switch off the HALD node (Clip L1 node 1")))
        << told.toStdString();
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Grade Not Restored"), told}}));
    EXPECT_TRUE(run.service.lastCleanupFailed());
    EXPECT_EQ(cubeSize(run.cube(name)), 33);
    EXPECT_EQ(run.settings->versionNumber(), 2);
    EXPECT_EQ(run.service.lastCapturedFile(), std::optional<QString>(run.cube(name)));
}

// The auto-disable program's time limit runs out after the plug-in published the LUT: the
// program puts the clip back, and the LUT that appeared is the capture's outcome, not a time-out.
TEST(CaptureServiceSim, ALutPublishedBeforeTheTimeLimitIsNotATimeOut) {
    QTemporaryDir folder;
    // Held at the pattern's switch-off, which comes once the request was consumed.
    const QString python = test::writeMisbehavingPython(
        folder.path(), "SetNodeEnabled", "args == (1, False)", "    time.sleep(600)\n", true);
    for (auto limit = std::chrono::milliseconds(8000);; limit *= 2) {
        SCOPED_TRACE(limit.count());
        QFile::remove(folder.filePath(QStringLiteral("misbehaved")));
        BridgeLimits limits = kBusyMachineLimits;
        limits.scriptTimeout = limit;
        SimCapture run(simScene(kBlurScene), 60s, python, limits);
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        const QJsonObject clipBefore = run.clip();
        const QString name = run.captureWithAutoDisable();
        // A busy machine that reached the limit before the plug-in wrote: again, with more time.
        if (!QFile::exists(run.cube(name)) && limit < 60s)
            continue;

        EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
        EXPECT_EQ(run.settings->versionNumber(), 2);
        EXPECT_EQ(run.clip(), clipBefore);
        // The program was held: one left alone ends the same way.
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("misbehaved"))));
        return;
    }
}

// Many flagged nodes: each is switched off and on again, and Resolve renders at every switch (here
// a tenth of a second each), so the auto-disable program's time limit allows for each of them
// beyond the bridge's own limit, which alone would stop it part-way.
TEST(CaptureServiceSim, AutoDisableWithManyFlaggedNodesHasTimeForEverySwitch) {
    constexpr int kFlagged = 60;
    QJsonObject scene = simScene(kBlurScene);
    QJsonObject project = scene["project"].toObject();
    QJsonObject timeline = project["timeline"].toObject();
    QJsonArray clips = timeline["clips"].toArray();
    QJsonObject clip = clips[0].toObject();
    QJsonArray nodes = clip["layers"].toArray()[0].toArray();
    for (int i = 0; i < kFlagged; ++i)
        nodes.insert(1, QJsonObject{{"label", QStringLiteral("Soft %1").arg(i)},
                                    {"tools", QJsonArray{"Blur", "Glow"}}});
    clip["layers"] = QJsonArray{nodes};
    clips[0] = clip;
    timeline["clips"] = clips;
    project["timeline"] = timeline;
    scene["project"] = project;

    QTemporaryDir folder;
    const QString python = test::writeMisbehavingPython(folder.path(), "SetNodeEnabled", "True",
                                                        "    time.sleep(0.1)\n    return real()\n");
    BridgeLimits limits = kBusyMachineLimits;
    // Less than switching the flagged nodes off takes, more than any other program needs.
    limits.scriptTimeout = 5s;
    SimCapture run(scene, 60s, python, limits);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QJsonObject clipBefore = run.clip();
    const QString name = run.captureWithAutoDisable();

    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
    // The scene's own blur node and the added ones, off and on again; the HALD node on and off.
    EXPECT_EQ(run.switches().size(), 2 * (kFlagged + 1) + 2);
    expectWarmGrade(run.cube(name), 33);
    EXPECT_EQ(run.clip(), clipBefore);
}

// kBlurScene's clip A001 and a copy of it, B001, both on "Version 1" (every clip's first
// version), the playhead moving to B001 once the HALD node was switched on (the second switch,
// after the blur's).
QJsonObject twoClipsMovingPlayhead() {
    QJsonObject scene = simScene(kBlurScene);
    QJsonObject project = scene["project"].toObject();
    QJsonObject timeline = project["timeline"].toObject();
    QJsonArray clips = timeline["clips"].toArray();
    QJsonObject other = clips[0].toObject();
    other["name"] = QStringLiteral("B001");
    clips.append(other);
    timeline["clips"] = clips;
    project["timeline"] = timeline;
    scene["project"] = project;
    scene.insert(
        "playheadMoves",
        QJsonArray{QJsonObject{{"after", "NodeGraph.SetNodeEnabled"}, {"call", 2}, {"to", 1}}});
    return scene;
}

// Clip `index` as the stand-in holds it now.
QJsonObject clipOf(const ResolveSimHarness& sim, int index) {
    const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
    return project["timeline"].toObject()["clips"].toArray()[index].toObject();
}

// The auto-disable program is killed right after Resolve switched the HALD node on, while the
// colourist has moved the playhead to another clip on "Version 1" (every clip's first version):
// the captured clip is put back (its own version, the HALD node off, the blur on, the temporary
// version gone) and the other clip is left alone. The capture failed, and only that is told.
TEST(CaptureServiceSim, AnAutoDisableProgramKilledAfterTheSwitchPutsBackTheCapturedClip) {
    const QJsonObject scene = twoClipsMovingPlayhead();
    QTemporaryDir folder;
    const QString python = test::writeMisbehavingPython(
        folder.path(), "SetNodeEnabled", "args == (1, True)",
        "    real()\n    os.kill(os.getpid(), signal.SIGKILL)\n", true);
    SimCapture run(scene, 60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const auto clipAt = [&](int index) {
        return clipOf(run.sim, index);
    };
    const QJsonObject capturedBefore = clipAt(0);
    const QJsonObject otherBefore = clipAt(1);
    run.captureWithAutoDisable();

    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("misbehaved"))));
    const CaptureState state = run.service.state();
    EXPECT_EQ(state.kind(), CaptureState::Kind::error);
    EXPECT_TRUE(state.message().contains(QStringLiteral("SIGKILL")))
        << state.message().toStdString();
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Capture Failed"), state.message()}}));
    EXPECT_TRUE(run.alerts.cleanupFailures.isEmpty());
    EXPECT_FALSE(run.service.lastCleanupFailed());
    EXPECT_EQ(clipAt(0), capturedBefore);
    EXPECT_FALSE(run.nodeEnabled(0)) << "HALD node left on";
    EXPECT_TRUE(run.nodeEnabled(1)) << "blur left off";
    EXPECT_EQ(clipAt(1), otherBefore);
    EXPECT_FALSE(QFile::exists(run.request()));
}

// Resolve refuses to take the captured clip back to its own version, in the program's clean-up
// and in both put-backs, while the playhead is on another clip: the grade is told as not restored
// (state, notification, alert), naming the clip and the version to load, and no node of the clip
// under the playhead is switched.
TEST(CaptureServiceSim, AnAutoDisableCaptureThatCannotPutItsClipBackNamesItWhateverThePlayhead) {
    QTemporaryDir folder;
    const QString python = test::writeMisbehavingPython(
        folder.path(), "LoadVersionByName", "args[0] == 'Version 1'", "    return False\n");
    SimCapture run(twoClipsMovingPlayhead(), 60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QJsonObject otherBefore = clipOf(run.sim, 1);
    run.captureWithAutoDisable();

    const QJsonObject captured = clipOf(run.sim, 0);
    const QString temporary = captured["currentVersion"].toString();
    EXPECT_TRUE(temporary.startsWith(QStringLiteral("__tmp_vantis_")));
    const QString told =
        QStringLiteral("Before you render, load the version \"Version 1\" of the clip \"A001\" in "
                       "Resolve's Color page and delete its version \"") +
        temporary +
        QStringLiteral("\". The capture switched the HALD node on and the spatial effects off "
                       "there. Resolve could not be put back as it was before the capture: Resolve "
                       "did not go back to the version Version 1");
    EXPECT_EQ(run.service.state(), CaptureState::error(told));
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Grade Not Restored"), told}}));
    EXPECT_EQ(run.alerts.cleanupFailures, QList<QString>({told}));
    EXPECT_TRUE(run.service.lastCleanupFailed());
    for (const QJsonObject& call : run.sim.calls())
        EXPECT_FALSE(call.value("call") == QStringLiteral("NodeGraph.SetNodeEnabled") &&
                     call.value("object").toString().startsWith(QStringLiteral("clips[1]")))
            << "a node of the clip under the playhead was switched";
    EXPECT_EQ(clipOf(run.sim, 1), otherBefore);
    EXPECT_FALSE(QFile::exists(run.request()));
}

// The blur lies in the timeline's graph, which every clip of the timeline shares: switching it
// would outlive the temporary version, so the auto-disable program refuses before it changes
// anything. The capture failed, with what to do, and Resolve is as it was.
TEST(CaptureServiceSim, AutoDisableRefusesASpatialNodeOfTheTimelinesGraph) {
    SimCapture run(simScene(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "graph": [{"label": "Soft", "tools": ["Blur"], "blur": {"radius": 1}},
                  {"label": "LUT Generator", "ofx": {"mode": 1}}],
        "clips": [{"name": "A001", "source": {"width": 640, "height": 360},
                   "layers": [[{"label": "HALD", "enabled": false, "ofx": {"mode": 0}},
                               {"label": "Warm", "tools": ["Color Wheels"],
                                "lut": "@DEMO@/warm-grade.cube"}]]}]}}})"));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QJsonObject before = run.sim.state()["scene"].toObject()["project"].toObject();
    const QString name = run.captureWithAutoDisable();

    const QString told = QStringLiteral(
        "Auto-Disable & Capture switches off only nodes of the clip's own grade, and \"Soft\" "
        "(Timeline node 1) is shared with other clips. Switch it off by hand, capture with "
        "Continue Anyway, then switch it on again.");
    EXPECT_EQ(run.service.state(), CaptureState::error(told));
    EXPECT_EQ(run.notifier.shown, QList<Notification>({{QStringLiteral("Capture Failed"), told}}));
    EXPECT_TRUE(run.alerts.cleanupFailures.isEmpty());
    EXPECT_EQ(run.sim.state()["scene"].toObject()["project"].toObject(), before);
    EXPECT_TRUE(run.switches().isEmpty());
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_FALSE(QFile::exists(run.cube(name)));
    EXPECT_EQ(run.settings->versionNumber(), 1);
}

// The HALD node lies in the colour group's pre-clip graph, whose switches no version holds, and
// Resolve answers False to every switch-off of it: the clip is back on its own version, but the
// node may be on in every clip of the group, so the grade is told as not restored (state,
// notification, alert), naming the node; the LUT written before counts.
TEST(CaptureServiceSim, AGroupsHaldNodeNotSwitchedOffIsAGradeNotRestored) {
    QTemporaryDir folder;
    const QString python = test::writeMisbehavingPython(folder.path(), "SetNodeEnabled",
                                                        "args == (1, False)", "    return False\n");
    SimCapture run(simScene(R"({"version": "20.2.0", "project": {
        "groups": [{"name": "Look", "preClip": [{"label": "HALD", "enabled": false,
                                                  "ofx": {"mode": 0}}]}],
        "timeline": {"currentItem": 0,
        "clips": [{"name": "A001", "group": "Look", "source": {"width": 640, "height": 360},
                   "layers": [[{"label": "Warm", "tools": ["Color Wheels"],
                                "lut": "@DEMO@/warm-grade.cube"},
                               {"label": "Soft", "tools": ["Blur"], "blur": {"radius": 1}},
                               {"label": "LUT Generator", "ofx": {"mode": 1}}]]}]}}})"),
                   60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const QString name = run.captureWithAutoDisable();

    const QString told = QStringLiteral(
        "Before you render, switch off the HALD node (Pre-Clip node 1, labeled \"HALD\") in "
        "Resolve's Color page: it lies in a graph that the clip \"A001\" shares with other clips, "
        "which keeps its switch whatever version is loaded, and Resolve did not confirm that the "
        "capture switched it off again. While it is on, every render of those clips shows the "
        "pattern.");
    EXPECT_EQ(run.service.state(), CaptureState::error(told));
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Grade Not Restored"), told}}));
    EXPECT_EQ(run.alerts.cleanupFailures, QList<QString>({told}));
    EXPECT_TRUE(run.service.lastCleanupFailed());
    EXPECT_EQ(run.clip()["currentVersion"].toString(), QStringLiteral("Version 1"));
    EXPECT_EQ(run.clip()["versions"].toArray().size(), 1);
    EXPECT_EQ(cubeSize(run.cube(name)), 33);
    EXPECT_FALSE(QFile::exists(run.request()));
}

// A custom export writes where and how it was asked, and leaves every stored setting as it was.
TEST(CaptureServiceSim, CustomExportLeavesTheMainSettingsUnchanged) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    const auto snapshot = [&run] {
        const auto raw = run.store.raw();
        QStringList entries;
        for (const QString& key : raw->allKeys())
            entries << key + u'=' + raw->value(key).toString();
        return entries;
    };
    const QStringList before = snapshot();
    QTemporaryDir exports;
    CaptureExportOverride choices;
    choices.outputDirectory = exports.path();
    choices.filename = QStringLiteral(" Client Look.cube ");
    choices.lutQuality = LutQualityOption::fast17;
    choices.decimalPrecision = 4;
    choices.clampOutput01 = true;

    run.service.capture(*run.settings, choices);

    EXPECT_EQ(run.service.state(), CaptureState::success(QStringLiteral("Client Look.cube")));
    const QString path = exports.filePath(QStringLiteral("Client Look.cube"));
    EXPECT_EQ(run.service.lastCapturedFile(), path);
    expectWarmGrade(path, 17, 1e-4f);
    EXPECT_EQ(lastDecimals(path), 4);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(QDir(run.output.path()).entryList(QDir::Files), QStringList());
}

namespace {

// The process ids of this process's children that run a Python interpreter: the bridge programs
// running now.
QStringList bridgePrograms() {
    QStringList found;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& entry : children.readAll().split(' ')) {
            const QString pid = QString::fromLatin1(entry.trimmed());
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            if (!pid.isEmpty() && comm.open(QIODevice::ReadOnly) &&
                comm.readAll().startsWith("python"))
                found.append(pid);
        }
    }
    return found;
}

// An interpreter that holds every program at its start until the test lets it go on (by creating
// "go-<pid>" in `folder`), then becomes the real one. Its name begins with "python" like the
// real one's.
QString writeHeldPython(const QString& folder) {
    const QString path = folder + QStringLiteral("/python-held");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!" + QFile::encodeName(ResolveSimHarness::pythonPath()) + "\n" +
               R"(import os, sys, time
real = )" + pythonStringLiteral(ResolveSimHarness::pythonPath()).toUtf8() +
               "\ngo = os.path.join(" + pythonStringLiteral(folder).toUtf8() +
               R"(, "go-%d" % os.getpid())
# Left over from a test that ended early: give up in the end.
deadline = time.monotonic() + 300
while not os.path.exists(go):
    if time.monotonic() > deadline:
        sys.exit(1)
    time.sleep(0.002)
os.execv(real, [real] + sys.argv[1:])
)");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// A timer on the service's thread keeps firing throughout a capture: while bridge programs run,
// the one that waits for the plug-in included. Each program is held at its start until the timer
// has seen it a few times, and the request is consumed only once the timer has seen it waiting
// more than 20 times: were the loop blocked, the held program would never start and the request
// would never be consumed, however fast or slow the machine.
TEST(CaptureServiceSim, TheEventLoopKeepsRunningDuringACapture) {
    if (!QFile::exists(QStringLiteral("/proc/self/task/%1/children").arg(gettid())))
        GTEST_SKIP() << "this kernel does not list child processes";
    QTemporaryDir held;
    const QString python = writeHeldPython(held.path());
    ASSERT_FALSE(python.isEmpty());
    SimCapture run(simScene(kNoLutGeneratorScene), 60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    constexpr int kTicksPerProgram = 6;
    constexpr int kTicksWhileWaiting = 21;
    int ticksDuringPrograms = 0;
    int ticksWhileWaiting = 0;
    std::map<QString, int> ticksOfProgram;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const QStringList programs = bridgePrograms();
        if (!programs.isEmpty())
            ++ticksDuringPrograms;
        for (const QString& pid : programs) {
            if (++ticksOfProgram[pid] == kTicksPerProgram)
                QFile(held.filePath(QStringLiteral("go-") + pid)).open(QIODevice::WriteOnly);
        }
        // The plug-in's part: consume the request, once it has waited a while.
        if (QFile::exists(run.request()) && ++ticksWhileWaiting == kTicksWhileWaiting)
            QFile::remove(run.request());
    });
    timer.start();
    run.service.capture(*run.settings);
    timer.stop();

    // Consumed, but nothing read the pattern back: no LUT.
    EXPECT_EQ(run.service.state().kind(), CaptureState::Kind::error);
    EXPECT_EQ(run.service.state().message().toStdString(),
              errorDescription(CaptureError::noLutWritten).toStdString());
    // The interpreter search, connect, scan and the hold of the node each ran a program.
    EXPECT_GE(ticksOfProgram.size(), 4u);
    EXPECT_GT(ticksDuringPrograms, 20);
    EXPECT_EQ(ticksWhileWaiting, kTicksWhileWaiting);
}

// A line break in a naming field becomes a blank in the LUT's name, and that one name is what
// the user is shown and what the DRX still is called: no file of the capture holds a line break.
TEST(CaptureServiceSim, ALineBreakInTheNameGivesEveryFileAndMessageTheLutsName) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    QTemporaryDir stills;
    run.settings->setDrxOutputDirectory(stills.path());
    run.settings->setExportDrx(true);
    run.settings->setShowName(QStringLiteral("Day\nNight"));
    const QString raw = run.settings->generateFilename();
    ASSERT_TRUE(raw.contains(u'\n'));
    const QString name = QString(raw).replace(u'\n', u' ');

    run.service.capture(*run.settings);

    const QString message = name + QStringLiteral(".cube + DRX");
    EXPECT_EQ(run.service.state(), CaptureState::success(message));
    EXPECT_EQ(run.notifier.shown, QList<Notification>({{QStringLiteral("LUT Captured"), message}}));
    EXPECT_EQ(QDir(run.output.path()).entryList(QDir::Files), QStringList({name + ".cube"}));
    EXPECT_EQ(QDir(stills.path()).entryList(QDir::Files), QStringList({name + ".drx"}));
}

// With auto-increment off a successful capture leaves the version number as it was.
TEST(CaptureServiceSim, WithAutoIncrementOffASuccessLeavesTheVersionAlone) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setAutoIncrementVersion(false);
    run.settings->setVersionNumber(7);
    const QString name = run.settings->generateFilename();

    run.service.capture(*run.settings);

    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube")));
    EXPECT_EQ(run.settings->versionNumber(), 7);
    EXPECT_EQ(run.settings->generateFilename(), name);
}

// The DRX still is an extra: when it fails, no DRX folder is set or the folder is one no still
// can be written into, the capture still ends in success with the LUT's name (a failure is only
// printed), for a normal capture and a custom export alike.
TEST(CaptureServiceSim, AFailedOrSkippedDrxStillEndsInSuccessWithTheLutsName) {
    struct Case {
        const char* name;
        QString folder; // below the LUT folder; empty for none
        bool custom;
        bool stillTried;
        std::string printed;
    };
    const std::string drxFailed = "DRX export failed: ";
    const std::string unusable =
        drxFailed + errorDescription(CaptureError::drxDirectoryCannotBeUsed).toStdString();
    const Case cases[] = {
        {"a DRX folder that does not exist", QStringLiteral("missing"), false, true, drxFailed},
        {"no DRX folder", QString(), false, false, {}},
        {"a DRX folder holding a NUL", folderCases::withNul(), false, false, unusable},
        {"a custom export into a DRX folder holding a NUL", folderCases::withNul(), true, false,
         unusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimCapture run(ResolveSimHarness::demoScenePath());
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        run.settings->setExportDrx(true);
        run.settings->setDrxOutputDirectory(c.folder.isEmpty() ? QString()
                                                               : run.output.filePath(c.folder));
        CaptureExportOverride choices;
        choices.outputDirectory = run.output.path();
        choices.filename = QStringLiteral("Custom");
        choices.exportDrx = true;
        const QString name = c.custom ? choices.filename : run.settings->generateFilename();

        testing::internal::CaptureStdout();
        if (c.custom)
            run.service.capture(*run.settings, choices);
        else
            run.service.capture(*run.settings);
        const std::string printed = testing::internal::GetCapturedStdout();

        const QString message = name + QStringLiteral(".cube");
        EXPECT_EQ(run.service.state(), CaptureState::success(message));
        EXPECT_EQ(run.notifier.shown,
                  QList<Notification>({{QStringLiteral("LUT Captured"), message}}));
        EXPECT_TRUE(QFile::exists(run.cube(name)));
        EXPECT_EQ(run.settings->versionNumber(), c.custom ? 1 : 2);
        if (c.printed.empty())
            EXPECT_EQ(printed.find(drxFailed), std::string::npos) << printed;
        else
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        const QList<QJsonObject> calls = run.sim.calls();
        EXPECT_EQ(std::any_of(calls.begin(), calls.end(),
                              [](const QJsonObject& call) {
                                  return call.value("call").toString() ==
                                         QLatin1String("Timeline.GrabStill");
                              }),
                  c.stillTried);
        EXPECT_EQ(QDir(run.output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({message}));
    }
}

// A name from the template or a naming field (typed, or from a shared presets file) that holds a
// path separator or is a dot name would put the LUT, and the DRX still that replaces a file of
// that name, outside their folders. The capture refuses it, naming what to edit, before the
// colour application is asked anything; the custom export refuses such a name as well.
TEST(CaptureServiceSim, ANameThatLeavesItsFolderIsRefusedBeforeAnythingIsWritten) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    QTemporaryDir root;
    const QString luts = root.filePath(QStringLiteral("out/luts"));
    const QString stills = root.filePath(QStringLiteral("out/drx"));
    ASSERT_TRUE(QDir().mkpath(luts) && QDir().mkpath(stills));
    run.settings->setOutputDirectory(luts);
    run.settings->setDrxOutputDirectory(stills);
    run.settings->setExportDrx(true);
    run.settings->setShowName(QString());

    struct Case {
        QString templateText;
        QString show;
        QString note;
        CaptureError refusal;
    };
    const QChar nul(0);
    const Case cases[] = {
        {"../OtherShow/Final", {}, {}, CaptureError::unsafeFilenameFromTemplate},
        {root.filePath("elsewhere/absdrx"), {}, {}, CaptureError::unsafeFilenameFromTemplate},
        {QStringLiteral("Final") + nul + "x", {}, {}, CaptureError::unsafeFilenameFromTemplate},
        {"..{show}", {}, {}, CaptureError::unsafeFilenameFromTemplate},
        {"{show}", "../../a/b/x", {}, CaptureError::unsafeFilenameFromShow},
        {"{SHOW}_{note}", "Show", "../up", CaptureError::unsafeFilenameFromNote},
        {"{show}{note}", {}, "..", CaptureError::unsafeFilenameFromNote},
        {"{note}", {}, ".", CaptureError::unsafeFilenameFromNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText.toStdString() + " | " + c.show.toStdString() + " | " +
                     c.note.toStdString());
        run.nameWith(c.templateText);
        run.settings->setShowName(c.show);
        run.settings->setNoteName(c.note);
        run.notifier.shown.clear();

        run.service.capture(*run.settings);

        const QString message = errorDescription(c.refusal);
        EXPECT_EQ(run.service.state(), CaptureState::error(message));
        EXPECT_EQ(run.notifier.shown,
                  QList<Notification>({{QStringLiteral("Capture Failed"), message}}));
    }

    CaptureExportOverride choices;
    choices.outputDirectory = luts;
    choices.exportDrx = true;
    for (const QString& name : {QStringLiteral("../OtherShow/Final"), QStringLiteral("..")}) {
        choices.filename = name;
        run.service.capture(*run.settings, choices);
        EXPECT_EQ(run.service.state(),
                  CaptureState::error(QStringLiteral("Enter a valid filename")))
            << name.toStdString();
    }

    EXPECT_TRUE(run.sim.calls().isEmpty());
    EXPECT_EQ(run.settings->versionNumber(), 1);
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_EQ(entriesBelow(root.path()), QStringList({"out", "out/drx", "out/luts"}));
}

// A name longer, with its ending, than the folder's file system takes (counted in bytes, as the
// file system counts them) would switch the HALD node on and off for a LUT the plug-in cannot
// write. The capture refuses it before the colour application is asked anything, naming what
// brings most of the name: a field, the template, or the custom export's name; a version one
// digit longer tips it over as well. A name exactly as long as the file system takes is captured,
// the LUT and the still.
TEST(CaptureServiceSim, ANameTooLongForItsFolderIsRefusedBeforeAnythingIsWritten) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    QTemporaryDir root;
    const QString luts = root.filePath(QStringLiteral("luts"));
    const QString stills = root.filePath(QStringLiteral("stills"));
    ASSERT_TRUE(QDir().mkpath(luts) && QDir().mkpath(stills));
    run.settings->setOutputDirectory(luts);
    run.settings->setDrxOutputDirectory(stills);
    run.settings->setExportDrx(true);
    // The name with ".cube" may take this many bytes.
    const auto longest = static_cast<qsizetype>(longestFileName(luts.toStdString()));
    const auto times = [](qsizetype count, const QString& piece) {
        return piece.repeated(count);
    };

    struct Case {
        QString templateText;
        QString show;
        QString note;
        QString idt;
        int version;
        CaptureError refusal;
    };
    const Case cases[] = {
        {"{show}", times(longest - 4, "S"), {}, {}, 1, CaptureError::filenameTooLongFromShow},
        {"{show}_{note}",
         "Show",
         times(longest, "N"),
         {},
         1,
         CaptureError::filenameTooLongFromNote},
        // Fewer characters than the limit, more bytes.
        {"{idt}", {}, {}, times(longest / 2, "\u00e9"), 1, CaptureError::filenameTooLongFromIdt},
        {times(longest - 4, "T") + "{show}",
         "Show",
         {},
         {},
         1,
         CaptureError::filenameTooLongFromTemplate},
        // "_V1000" where "_V999" would just fit.
        {"{show}_{version}",
         times(longest - 10, "S"),
         {},
         {},
         1000,
         CaptureError::filenameTooLongFromShow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText.left(20).toStdString() + " | " + c.show.left(20).toStdString() +
                     " | " + c.note.left(20).toStdString() + " | " + std::to_string(c.version));
        run.nameWith(c.templateText);
        run.settings->setShowName(c.show);
        run.settings->setNoteName(c.note);
        run.settings->setIdtName(c.idt);
        run.settings->setVersionNumber(c.version);
        run.notifier.shown.clear();

        run.service.capture(*run.settings);

        const QString message = errorDescription(c.refusal);
        EXPECT_EQ(run.service.state(), CaptureState::error(message));
        EXPECT_EQ(run.notifier.shown,
                  QList<Notification>({{QStringLiteral("Capture Failed"), message}}));
        EXPECT_EQ(run.settings->versionNumber(), c.version);
    }

    CaptureExportOverride choices;
    choices.outputDirectory = luts;
    choices.exportDrx = true;
    choices.filename = times(longest - 4, "C");
    run.service.capture(*run.settings, choices);
    EXPECT_EQ(run.service.state(),
              CaptureState::error(errorDescription(CaptureError::customFilenameTooLong)));

    EXPECT_TRUE(run.sim.calls().isEmpty());
    EXPECT_FALSE(QFile::exists(run.request()));
    EXPECT_EQ(entriesBelow(root.path()), QStringList({"luts", "stills"}));

    // As long as it may be.
    run.nameWith(QStringLiteral("{show}_{version}"));
    run.settings->setShowName(times(longest - 10, "S"));
    run.settings->setVersionNumber(999);
    const QString name = run.settings->generateFilename();
    run.service.capture(*run.settings);
    EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube + DRX")));
    EXPECT_EQ(run.switches(), kHaldOnAndOff);
    EXPECT_EQ(cubeSize(luts + u'/' + name + QStringLiteral(".cube")), 33);
    EXPECT_TRUE(QFileInfo(stills + u'/' + name + QStringLiteral(".drx")).isFile());
}

// A name goes into its folder as it comes, whatever characters it holds beside "/" and NUL: a
// backslash separates no folders here, and a control character travels whole through the request
// to the plug-in and to the DRX still (only line breaks become blanks, as for every value).
TEST(CaptureServiceSim, NamesAreWrittenAsTheyComeIntoTheirFolders) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.nameWith(QStringLiteral("{show}"));
    QTemporaryDir stills;
    run.settings->setDrxOutputDirectory(stills.path());
    run.settings->setExportDrx(true);

    const QStringList names = {
        QStringLiteral("..\\OtherShow\\Final"),
        QStringLiteral("\ttab\tat both ends\t"),
        QStringLiteral("bell\a esc\x1b del\x7f vt\v ff\f"),
        QStringLiteral("nel\u0085 ls\u2028 ps\u2029"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        run.settings->setShowName(name);
        run.service.capture(*run.settings);
        EXPECT_EQ(run.service.state(), CaptureState::success(name + QStringLiteral(".cube + DRX")));
        EXPECT_EQ(cubeSize(run.cube(name)), 33);
        EXPECT_TRUE(QFileInfo(stills.filePath(name + QStringLiteral(".drx"))).isFile());
    }

    CaptureExportOverride choices;
    choices.outputDirectory = run.output.path();
    choices.filename = QStringLiteral("Client\\Look\x01");
    run.service.capture(*run.settings, choices);
    EXPECT_EQ(run.service.state(), CaptureState::success(choices.filename + ".cube"));
    EXPECT_EQ(cubeSize(run.cube(choices.filename)), 33);

    QStringList expected;
    for (const QString& name : names)
        expected << name + QStringLiteral(".cube");
    expected << choices.filename + QStringLiteral(".cube");
    expected.sort();
    EXPECT_EQ(entriesBelow(run.output.path()), expected);
}

// The request carries one value per line, so a LUT folder whose path holds a line break reached
// the plug-in as another folder (the line break as a blank) while the DRX still went to the real
// one, and one holding a NUL is refused by the plug-in. Such a LUT folder is refused before
// anything is written or the colour application is asked anything, for a normal capture and a
// custom export alike.
TEST(CaptureServiceSim, ALutFolderTheRequestCannotCarryIsRefusedBeforeAnythingIsWritten) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    QTemporaryDir root;
    const QString refusal = errorDescription(CaptureError::outputDirectoryCannotBeSent);
    QStringList made;
    for (const QString& name : folderCases::lineBreaks() + QStringList{folderCases::withNul()}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = root.filePath(name);
        // A folder of this name can be there (none holding a NUL can), and is left as it is.
        if (!name.contains(QChar(0))) {
            ASSERT_TRUE(QDir().mkpath(folder));
            made << name;
        }
        const auto expectRefused = [&] {
            EXPECT_EQ(run.service.state(), CaptureState::error(refusal));
            EXPECT_EQ(run.notifier.shown.value(run.notifier.shown.size() - 1),
                      Notification({QStringLiteral("Capture Failed"), refusal}));
        };
        run.settings->setOutputDirectory(folder);
        run.service.capture(*run.settings);
        expectRefused();
        CaptureExportOverride choices;
        choices.filename = QStringLiteral("Custom");
        choices.outputDirectory = folder;
        run.service.capture(*run.settings, choices);
        expectRefused();
    }

    EXPECT_TRUE(run.sim.calls().isEmpty());
    EXPECT_EQ(run.settings->versionNumber(), 1);
    EXPECT_FALSE(QFile::exists(run.request()));
    made.sort();
    EXPECT_EQ(entriesBelow(root.path()), made);
}

// Every other character reaches the plug-in whole (a tab, an escape, DEL, the Unicode line
// separators, blanks and tabs at the ends of a folder name), and the still's folder travels
// whole to its program, line breaks included: a folder that captured before keeps capturing,
// the LUT and the still each into the very folder chosen.
TEST(CaptureServiceSim, FoldersTheRequestCarriesTakeTheLutAndTheStill) {
    SimCapture run(ResolveSimHarness::demoScenePath());
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.nameWith(QStringLiteral("Look"));
    run.settings->setExportDrx(true);
    // The folders whose line breaks the LUT cannot take share one LUT folder.
    run.settings->setWarnBeforeOverwrite(false);
    QTemporaryDir root;
    const QString luts = root.filePath(QStringLiteral("luts"));
    const QString stills = root.filePath(QStringLiteral("stills"));
    QStringList expected = {QStringLiteral("luts"), QStringLiteral("stills")};
    for (const QString& name : folderCases::carriedWhole() + folderCases::lineBreaks()) {
        SCOPED_TRACE(name.toStdString());
        const bool carried = folderCases::carriedWhole().contains(name);
        const QString lutFolder = luts + u'/' + name;
        const QString drxFolder = stills + u'/' + name;
        ASSERT_TRUE(QDir().mkpath(drxFolder));
        expected << QStringLiteral("stills/") + name
                 << QStringLiteral("stills/") + name + QStringLiteral("/Look.drx");
        if (carried) {
            ASSERT_TRUE(QDir().mkpath(lutFolder));
            expected << QStringLiteral("luts/") + name
                     << QStringLiteral("luts/") + name + QStringLiteral("/Look.cube");
        }
        run.settings->setOutputDirectory(carried ? lutFolder : luts);
        run.settings->setDrxOutputDirectory(drxFolder);
        run.service.capture(*run.settings);
        EXPECT_EQ(run.service.state(), CaptureState::success(QStringLiteral("Look.cube + DRX")));
        EXPECT_EQ(cubeSize(run.settings->outputDirectory() + QStringLiteral("/Look.cube")), 33);
    }
    expected << QStringLiteral("luts/Look.cube");

    // A custom export into such a folder as well.
    const QString exports = root.filePath(QStringLiteral("tab\texports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    CaptureExportOverride choices;
    choices.outputDirectory = exports;
    choices.filename = QStringLiteral("Custom");
    run.service.capture(*run.settings, choices);
    EXPECT_EQ(run.service.state(), CaptureState::success(QStringLiteral("Custom.cube")));
    expected << QStringLiteral("tab\texports") << QStringLiteral("tab\texports/Custom.cube");

    expected.sort();
    EXPECT_EQ(entriesBelow(root.path()), expected);
}

namespace {

// Two clips: the first with the HALD Generator, the grade (and a blur when asked for) and the LUT
// Generator; the second with a HALD node of its own and a LUT Generator, or the LUT Generator
// alone. `extra` adds keys to the scene (such as the playhead's moves).
QJsonObject twoClipScene(bool blur, bool otherHasHald, const char* extra) {
    const QString hald =
        QStringLiteral(R"({"label": "HALD", "enabled": false, "ofx": {"mode": 0}})");
    const QString generator = QStringLiteral(R"({"label": "LUT Generator", "ofx": {"mode": 1}})");
    const QString text =
        QStringLiteral(R"({"version": "20.2.0", %1 "project": {
        "gallery": {"albums": [{"name": "Stills 1"}], "currentAlbum": 0},
        "timeline": {"name": "Edit",
        "currentItem": 0, "clips": [
            {"name": "A001", "source": {"width": 640, "height": 360}, "layers": [[%2, %3
             {"label": "Warm", "lut": "@DEMO@/warm-grade.cube"}, %4]]},
            {"name": "A002", "source": {"width": 640, "height": 360}, "layers": [[%5 %4]]}]}}})")
            .arg(QString::fromUtf8(extra), hald,
                 blur ? QStringLiteral(
                            R"({"label": "Soft", "tools": ["Blur"], "blur": {"radius": 1}},)")
                      : QString(),
                 generator, otherHasHald ? hald + QLatin1Char(',') : QString());
    return simScene(text.toUtf8().constData());
}

} // namespace

// The colourist moves the playhead to another clip while the plug-in reads the pattern. The HALD
// node switched on is the one switched off, on the captured clip; the other clip is left as it
// was, whether it has a HALD node of its own or its first plug-in node is its LUT Generator, and
// whether the capture ends well, with a warning or failed.
TEST(CaptureServiceSim, ThePlayheadMovedDuringACaptureLeavesTheOtherClipAlone) {
    const struct {
        const char* name;
        bool blur;
        bool failing;
        const char* title;
    } cases[] = {
        {"captured", false, false, "LUT Captured"},
        {"with a warning", true, false, "LUT Saved (Warning)"},
        {"failed", false, true, "Capture Failed"},
    };
    for (const auto& c : cases) {
        for (const bool otherHasHald : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (otherHasHald ? "" : ", other clip without HALD"));
            SimCapture run(
                twoClipScene(c.blur, otherHasHald,
                             R"("playheadMoves": [{"after": "RequestConsumed", "to": 1}],)"));
            ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
            run.settings->setPreflightScanEnabled(false);
            const QJsonObject otherBefore = run.clipAt(1);
            if (c.failing) {
                // The plug-in's writer refuses 20 decimals.
                CaptureExportOverride choices;
                choices.outputDirectory = run.output.path();
                choices.filename = QStringLiteral("Look");
                choices.decimalPrecision = 20;
                run.service.capture(*run.settings, choices);
            } else {
                run.service.capture(*run.settings);
            }

            ASSERT_EQ(run.notifier.shown.size(), 1);
            EXPECT_EQ(run.notifier.shown[0].title, QString::fromUtf8(c.title))
                << run.notifier.shown[0].body.toStdString();
            EXPECT_EQ(run.switchesWhere(),
                      QStringList({"clips[0] layer 1 [1,true]", "clips[0] layer 1 [1,false]"}));
            EXPECT_FALSE(run.nodeEnabled(0)) << "the captured clip's HALD node left on";
            EXPECT_EQ(run.clipAt(1), otherBefore);
            EXPECT_EQ(run.clipAt(0)["name"].toString(), QStringLiteral("A001"));
        }
    }
}

// The program holding the node is killed right after the switch, as the playhead moves to another
// clip: the switch-off that follows finds the captured clip by the place the program said, not by
// the playhead. Where Resolve offers no unique ids and the clip cannot be told for sure, nothing
// is switched and the user is told what to check.
TEST(CaptureServiceSim, AKilledHoldIsFollowedByTheSwitchOffOfTheCapturedClip) {
    for (const bool uniqueIds : {true, false}) {
        SCOPED_TRACE(uniqueIds ? "with unique ids" : "without unique ids");
        QTemporaryDir folder;
        const QString python = test::writeMisbehavingPython(
            folder.path(), "SetNodeEnabled", "args[1]",
            "    real()\n    os.kill(os.getpid(), signal.SIGKILL)\n", true);
        SimCapture run(twoClipScene(false, true,
                                    uniqueIds ? R"("playheadMoves": [{"after":
                                                   "NodeGraph.SetNodeEnabled", "to": 1}],)"
                                              : R"("playheadMoves": [{"after":
                                                   "NodeGraph.SetNodeEnabled", "to": 1}],
                                                   "missing": ["TimelineItem.GetUniqueId"],)"),
                       60s, python);
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        run.settings->setPreflightScanEnabled(false);
        const QJsonObject otherBefore = run.clipAt(1);
        run.service.capture(*run.settings);

        EXPECT_EQ(run.clipAt(1), otherBefore);
        EXPECT_FALSE(QFile::exists(run.request()));
        ASSERT_EQ(run.notifier.shown.size(), 1);
        if (uniqueIds) {
            EXPECT_EQ(run.switchesWhere(),
                      QStringList({"clips[0] layer 1 [1,true]", "clips[0] layer 1 [1,false]"}));
            EXPECT_FALSE(run.nodeEnabled(0)) << "the captured clip's HALD node left on";
            EXPECT_EQ(run.notifier.shown[0].title, QStringLiteral("Capture Failed"));
        } else {
            // The scripting library under test hides which item of the track the clip is.
            const QString told = run.notifier.shown[0].body;
            EXPECT_EQ(run.notifier.shown[0].title, QStringLiteral("Grade Not Restored"));
            EXPECT_TRUE(told.startsWith(QStringLiteral(
                R"(Switch off the HALD node (Clip L1 node 1, labeled "HALD") of the clip "A001")")))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral(R"(on its version "Version 1")")));
        }
    }
}

// A lone plug-in node with no node carrying the label may be the user's LUT Generator: the capture
// switches nothing and says why.
TEST(CaptureServiceSim, ALoneLutGeneratorIsNeverSwitched) {
    SimCapture run(simScene(R"({"version": "20.2.0", "project": {"timeline": {"currentItem": 0,
        "clips": [{"source": {"width": 640, "height": 360},
                   "layers": [[{"label": "Warm", "lut": "@DEMO@/warm-grade.cube"},
                               {"label": "LUT Generator", "ofx": {"mode": 1}}]]}]}}})"));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setPreflightScanEnabled(false);
    run.service.capture(*run.settings);

    ASSERT_EQ(run.notifier.shown.size(), 1);
    EXPECT_EQ(run.notifier.shown[0].title, QStringLiteral("Capture Failed"));
    EXPECT_TRUE(run.notifier.shown[0].body.startsWith(
        QStringLiteral("Need at least 2 Zelo Vantis nodes (HALD Generator + LUT Generator) when "
                       "no node is labeled 'HALD'")))
        << run.notifier.shown[0].body.toStdString();
    EXPECT_TRUE(run.switches().isEmpty());
    EXPECT_TRUE(run.nodeEnabled(1));
    EXPECT_FALSE(QFile::exists(run.request()));
}

// The scripting library breaks the answer channel of the program that holds the node while it
// loads: the program says nothing, not even that the library loaded, yet it switches the node on
// and off and the plug-in writes the LUT. Nothing tells where, so the user is told to check; the
// node is off and the LUT counts.
TEST(CaptureServiceSim, ALibraryThatBreaksTheChannelLeavesTheNodeOffOrIsTold) {
    for (const test::ChannelBreak& broken : test::kChannelBreaks) {
        SCOPED_TRACE(broken.name);
        QTemporaryDir folder;
        // Only in the program that holds the node: the others must answer for the capture to
        // get there.
        const QByteArray onLoad =
            "_zv_frame = sys._getframe()\n"
            "while _zv_frame is not None and 'consumption_seconds' not in _zv_frame.f_globals:\n"
            "    _zv_frame = _zv_frame.f_back\n"
            "if _zv_frame is not None:\n" +
            test::detail::indented(broken.code, 4);
        const QString python = test::writeMisbehavingPython(folder.path(), "NoSuchCall", "False",
                                                            "    return real()\n", false, onLoad);
        SimCapture run(simScene(kBlurScene), 60s, python);
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        run.settings->setPreflightScanEnabled(false);
        const QString name = run.settings->generateFilename();
        run.service.capture(*run.settings);

        EXPECT_EQ(run.switches(), kHaldOnAndOff);
        EXPECT_FALSE(run.nodeEnabled(0)) << "HALD node left on";
        ASSERT_EQ(run.notifier.shown.size(), 1);
        EXPECT_EQ(run.notifier.shown[0].title, QStringLiteral("Grade Not Restored"));
        EXPECT_TRUE(run.notifier.shown[0].body.startsWith(
            QStringLiteral("Switch off the HALD node of the clip that was under the playhead "
                           "when the capture began in Resolve's Color page before you render")))
            << run.notifier.shown[0].body.toStdString();
        EXPECT_EQ(run.settings->versionNumber(), 2);
        EXPECT_EQ(run.service.lastCapturedFile(), std::optional<QString>(run.cube(name)));
    }
}

// The DRX still is the grade of the clip under the playhead: once the playhead left the captured
// clip, no still is taken (it would save another clip's grade under the LUT's name) and the user
// is told so beside the LUT.
TEST(CaptureServiceSim, NoDrxStillOnceThePlayheadLeftTheCapturedClip) {
    SimCapture run(
        twoClipScene(false, true, R"("playheadMoves": [{"after": "RequestConsumed", "to": 1}],)"));
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setPreflightScanEnabled(false);
    QTemporaryDir stills;
    run.settings->setDrxOutputDirectory(stills.path());
    run.settings->setExportDrx(true);
    const QString name = run.settings->generateFilename();
    run.service.capture(*run.settings);

    const QString told =
        name + QStringLiteral(".cube was captured.\n\nThe DRX still was not saved: the "
                              "playhead is no longer on the clip the LUT was captured from. "
                              "Save it from the captured clip in Resolve's Color page.");
    EXPECT_EQ(run.service.state(), CaptureState::warning(told));
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("LUT Saved (Warning)"), told}}));
    EXPECT_TRUE(QDir(stills.path()).entryList(QDir::Files).isEmpty());
    const QList<QJsonObject> calls = run.sim.calls();
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const QJsonObject& entry) {
        return entry.value("call").toString() == QLatin1String("Timeline.GrabStill");
    }));
    EXPECT_EQ(run.settings->versionNumber(), 2);
}

// The user answered the scan's warning about one clip; when another is under the playhead by the
// time the capture starts, nothing is switched and the capture asks to be made again.
TEST(CaptureServiceSim, AClipOtherThanTheScannedOneIsNotCaptured) {
    for (const PreflightChoice choice :
         {PreflightChoice::continueAnyway, PreflightChoice::autoDisable}) {
        SCOPED_TRACE(choice == PreflightChoice::autoDisable ? "auto-disable" : "continue");
        SimCapture run(twoClipScene(
            true, true,
            R"("playheadMoves": [{"after": "Timeline.GetCurrentVideoItem", "to": 1}],)"));
        ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
        run.alerts.answerPreflight({choice, false});
        const QJsonObject before = run.sim.state()["scene"].toObject();
        run.service.capture(*run.settings);

        const QString told = QStringLiteral("The clip under the playhead changed after the scan "
                                            "for spatial effects: capture again.");
        EXPECT_EQ(run.service.state(), CaptureState::error(told));
        EXPECT_EQ(run.notifier.shown,
                  QList<Notification>({{QStringLiteral("Capture Failed"), told}}));
        EXPECT_TRUE(run.switches().isEmpty());
        EXPECT_EQ(
            run.clipAt(0),
            before["project"].toObject()["timeline"].toObject()["clips"].toArray()[0].toObject());
        EXPECT_FALSE(QFile::exists(run.request()));
    }
}

// The colourist loads another version of the captured clip while the plug-in reads the pattern.
// The graph now addresses that version, whose node of the same number is not the one switched on:
// nothing is switched off there, and the user is told which version still has the HALD node on.
TEST(CaptureServiceSim, AnotherVersionLoadedDuringACaptureIsNotSwitchedInstead) {
    QTemporaryDir folder;
    // Once the node is on, loads a copy of the version on the clip the program holds.
    const QString python =
        test::writeMisbehavingPython(folder.path(), "SetNodeEnabled", "args[1]",
                                     "    answer = real()\n"
                                     "    frame = sys._getframe()\n"
                                     "    while 'consumption_seconds' not in frame.f_globals:\n"
                                     "        frame = frame.f_back\n"
                                     "    frame.f_globals['clip'].AddVersion('Mine', 0)\n"
                                     "    frame.f_globals['clip'].LoadVersionByName('Mine', 0)\n"
                                     "    return answer\n");
    SimCapture run(simScene(kBlurScene), 60s, python);
    ASSERT_TRUE(run.ready()) << run.sim.error().toStdString();
    run.settings->setPreflightScanEnabled(false);
    run.service.capture(*run.settings);

    const QString told = run.service.state().message();
    EXPECT_EQ(run.notifier.shown,
              QList<Notification>({{QStringLiteral("Grade Not Restored"), told}}));
    EXPECT_TRUE(told.startsWith(QStringLiteral(
        R"(Switch off the HALD node (Clip L1 node 1, labeled "HALD") of the clip "A001" )"
        R"((video track 1, clip 1) on its version "Version 1")")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("the clip is on another version now")));
    EXPECT_EQ(run.switches(), QStringList({"[1,true]"}));
    EXPECT_TRUE(run.nodeEnabled(0)) << "told as left on";
}
