// zv-capture-demo: one capture from start to end on a machine without the colour application or
// a display. It starts the stand-in (testing/resolve-sim) on the demo scene, whose plug-in nodes
// render through the real bundle, runs the application's capture service against it with a
// settings store of its own, and prints what happened and how the written LUT compares with the
// scene's grade. Exit status 0 when the capture succeeded and the LUT is the grade.

#include "app/capture/AlertContent.h"
#include "app/capture/CaptureAlerts.h"
#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/capture/TriggerFileManager.h"
#include "app/platform/Notifier.h"
#include "app/platform/PlatformPaths.h"
#include "app/resolve/ResolveConnector.h"
#include "common/PrivateTempFolder.h"
#include "testing/cubefile/CubeFile.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SimPlatformPaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using namespace std::chrono_literals;
using zv::sim::ResolveSimHarness;

// The stand-in's first renders of a full HD frame through the bundle may be slow on a busy
// machine (the suite runs this demo beside everything else); the application's own limits are
// shorter. Only a hang reaches these.
constexpr auto kConsumptionTimeout = 60s;
// These are handed to the ResolveConnector below and are raised for the same reason as
// kConsumptionTimeout.
const zv::BridgeLimits kBridgeLimits{60s, 30s, 30s};
// The LUT and the grade agree at their shared lattice points up to the files' six decimals and
// the renderer's float arithmetic.
constexpr double kMatchTolerance = 1e-4;

// Flushes after every line, so the report stays in order with the error messages fail writes to
// stderr.
void say(const QString& line = {}) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Always returns 1, so every failure path can end main with return fail(...) and exit with status
// 1.
int fail(const QString& message) {
    std::fprintf(stderr, "zv-capture-demo: %s\n", message.toUtf8().constData());
    return 1;
}

// Pads the name plus its colon to 16 characters, left-aligned by the negative field width, so the
// values line up in one column. Example: "Scene:" gets 10 trailing spaces.
QString field(const QString& name, const QString& value) {
    return QStringLiteral("  %1 %2").arg(name + QLatin1Char(':'), -16).arg(value);
}

// Nobody is there to ask: the demo overwrites the LUT of an earlier run and captures despite
// spatial effects, and says which button it pressed.
class AnsweringAlerts : public zv::CaptureAlerts {
public:
    // Prints the alert with the text of its first button and answers as if button 0 were pressed.
    // buttons.value(0) gives an empty string when there are no buttons.
    bool showOverwriteConfirmation(const QString& filename) override {
        const zv::AlertContent alert = zv::overwriteAlertContent(filename);
        say(QStringLiteral("  Alert \"%1\" for %2: answered \"%3\" (the demo answers its own "
                           "alerts)")
                .arg(alert.messageText, filename, alert.buttons.value(0)));
        return zv::overwriteChosen(0);
    }

    // The loop only finds which button maps to continueAnyway, so that it can be named in the
    // output. The answer returned is continueAnyway even when no button maps to it and nothing is
    // printed.
    zv::PreflightAnswer showPreflightWarning(const QList<zv::PreflightWarning>& warnings) override {
        const zv::AlertContent alert = zv::preflightAlertContent(warnings);
        for (int i = 0; i < alert.buttons.size(); ++i) {
            if (zv::preflightChoiceForButton(warnings, i) == zv::PreflightChoice::continueAnyway) {
                QStringList tools;
                for (const zv::PreflightWarning& warning : warnings)
                    tools << warning.toolName;
                say(QStringLiteral("  Alert \"%1\" for %2: answered \"%3\" (the demo answers "
                                   "its own alerts)")
                        .arg(alert.messageText, tools.join(QStringLiteral(", ")),
                             alert.buttons[i]));
                break;
            }
        }
        return {zv::PreflightChoice::continueAnyway, false};
    }

    // Only printed; the demo has nothing to answer here.
    void showCleanupFailure(const QString& description) override {
        say(QStringLiteral("  Alert \"Grade Not Restored\": %1").arg(description));
    }
};

// Notifications go to standard output instead of the desktop.
class PrintingNotifier : public zv::Notifier {
public:
    // Keeps only the most recent title, which main prints once the capture returns.
    void notify(const QString& title, const QString& body) override {
        say(QStringLiteral("  Notification: \"%1\": %2").arg(title, body));
        lastTitle = title;
    }

    QString lastTitle;
};

// Each Kind has its own case; the final empty return is reached only for a value outside the
// enumeration.
QString kindName(zv::CaptureState::Kind kind) {
    switch (kind) {
    case zv::CaptureState::Kind::success:
        return QStringLiteral("success");
    case zv::CaptureState::Kind::warning:
        return QStringLiteral("warning");
    case zv::CaptureState::Kind::error:
        return QStringLiteral("error");
    case zv::CaptureState::Kind::idle:
        return QStringLiteral("idle");
    case zv::CaptureState::Kind::capturing:
        return QStringLiteral("capturing");
    }
    return {};
}

// The same number of decimals applies to all three components: main passes 3 for input colours and
// 6 for LUT entries.
template <typename T> QString triple(const std::array<T, 3>& v, int decimals) {
    return QStringLiteral("%1 %2 %3")
        .arg(v[0], 0, 'f', decimals)
        .arg(v[1], 0, 'f', decimals)
        .arg(v[2], 0, 'f', decimals);
}

// Prints a few entries of the captured LUT beside the grade's at the same inputs and the largest
// difference over every lattice point the two share; true when they match.
bool compareWithGrade(const QString& capturedPath, const QString& gradePath) {
    // std::filesystem paths are built from the UTF-8 bytes that toStdString produces.
    const zv::test::CubeFile captured = zv::test::CubeFile::read(capturedPath.toStdString());
    const zv::test::CubeFile grade = zv::test::CubeFile::read(gradePath.toStdString());
    // When both files fail, the captured file's error is the one shown.
    if (!captured.ok() || !grade.ok()) {
        say(field(QStringLiteral("Comparison"),
                  QString::fromStdString(captured.ok() ? grade.error : captured.error)));
        return false;
    }
    // Both files read successfully, so each size is at least 2 and grade.size - 1 is never zero.
    // Example: a 33-point capture against a 17-point grade gives 32 % 16 == 0 and step 2, while
    // against a 12-point grade 32 % 11 != 0.
    if ((captured.size - 1) % (grade.size - 1) != 0) {
        say(field(QStringLiteral("Comparison"),
                  QStringLiteral("a %1-point LUT shares no lattice with the %2-point grade")
                      .arg(captured.size)
                      .arg(grade.size)));
        return false;
    }
    const int step = (captured.size - 1) / (grade.size - 1);
    const int last = grade.size - 1;
    // Maps a grade lattice index to its input value in [0, 1]. With last = 16, index 8 maps to
    // 0.5.
    const auto input = [last](int r, int g, int b) {
        return std::array<double, 3>{double(r) / last, double(g) / last, double(b) / last};
    };

    say(QStringLiteral("The captured LUT beside the demo grade (%1):")
            .arg(QDir::current().relativeFilePath(gradePath)));
    say(QStringLiteral("    %1  %2  %3")
            .arg(QStringLiteral("input R G B"), -17)
            .arg(QStringLiteral("captured LUT"), -26)
            .arg(QStringLiteral("demo grade")));
    // With 17 points, last is 16 and mid is 8, exactly 0.5. The samples are black, mid grey,
    // white, the three primaries and one mixed point, which is (12, 8, 4) for that size.
    const int mid = last / 2;
    const std::array<std::array<int, 3>, 7> samples = {{{0, 0, 0},
                                                        {mid, mid, mid},
                                                        {last, last, last},
                                                        {last, 0, 0},
                                                        {0, last, 0},
                                                        {0, 0, last},
                                                        {last * 3 / 4, mid, last / 4}}};
    // Captured indices are scaled by step to land on the same input as the grade's index.
    for (const auto& [r, g, b] : samples)
        say(QStringLiteral("    %1  %2  %3")
                .arg(triple(input(r, g, b), 3), -17)
                .arg(triple(captured.at(r * step, g * step, b * step), 6), -26)
                .arg(triple(grade.at(r, g, b), 6)));

    double largest = 0;
    // This is the same sweep as largestDifferenceOnSharedLattice, visiting every grade point once,
    // so grade.entries.size() (grade.size³) is the count of points compared.
    for (int b = 0; b <= last; ++b)
        for (int g = 0; g <= last; ++g)
            for (int r = 0; r <= last; ++r)
                for (std::size_t c = 0; c < 3; ++c)
                    largest = std::max(
                        largest, double(std::abs(captured.at(r * step, g * step, b * step)[c] -
                                                 grade.at(r, g, b)[c])));
    // The tolerance is inclusive: a difference of exactly 1e-4 still matches.
    const bool match = largest <= kMatchTolerance;
    say(QStringLiteral("  Largest difference over the %1 lattice points both share: %2 (%3)")
            .arg(grade.entries.size())
            .arg(largest, 0, 'f', 6)
            .arg(match ? QStringLiteral("they match")
                       : QStringLiteral("more than %1: they differ").arg(kMatchTolerance)));
    return match;
}

// The current clip's nodes as the stand-in holds them: label, what the node is, and "off" for one
// switched off.
QString clipNodes(const ResolveSimHarness& sim) {
    // Walks a fixed path through the harness state: the timeline's first clip, its first version,
    // and that version's first layer.
    const QJsonObject project = sim.state()["scene"].toObject()["project"].toObject();
    const QJsonObject clip = project["timeline"].toObject()["clips"].toArray()[0].toObject();
    const QJsonArray nodes =
        clip["versions"].toArray()[0].toObject()["layers"].toArray()[0].toArray();
    QStringList described;
    for (const QJsonValue& value : nodes) {
        const QJsonObject node = value.toObject();
        const QString label = node["label"].toString();
        QStringList notes;
        // An ofx node with mode 0 is named a HALD Generator and any other mode a LUT Generator. A
        // node with a lut key instead is a .cube grade.
        if (node.contains("ofx"))
            notes << (node["ofx"].toObject()["mode"].toInt() == 0
                          ? QStringLiteral("HALD Generator")
                          : QStringLiteral("LUT Generator"));
        else if (node.contains("lut"))
            notes << QStringLiteral("a .cube grade");
        // Drops a note that equals the label, so a node already labelled "LUT Generator" is not
        // described twice.
        notes.removeAll(label);
        // toBool(true) treats a node without an enabled key as switched on.
        if (!node["enabled"].toBool(true))
            notes << QStringLiteral("off");
        described << label + (notes.isEmpty() ? QString()
                                              : QStringLiteral(" (%1)").arg(notes.join(", ")));
    }
    return described.join(QStringLiteral(", "));
}

// The node switches the stand-in was asked for, as "[node, on]".
QStringList nodeSwitches(const ResolveSimHarness& sim) {
    QStringList switches;
    // Keeps every SetNodeEnabled call in the order the harness recorded it, each with its args
    // array written as compact JSON.
    for (const QJsonObject& entry : sim.calls())
        if (entry.value("call").toString() == QLatin1String("NodeGraph.SetNodeEnabled"))
            switches << QString::fromUtf8(
                QJsonDocument(entry.value("args").toArray()).toJson(QJsonDocument::Compact));
    return switches;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zv-capture-demo"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs one LUT capture through the application's capture service against the "
                       "stand-in for the colour application, on its demo scene."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("output"),
        QStringLiteral("The folder the LUT is written into (default: demo-output)."),
        QStringLiteral("[output]"));
    parser.process(app);
    // value(0, default) supplies demo-output when no argument is given, and absolutePath resolves
    // it against the current folder.
    if (parser.positionalArguments().size() > 1)
        return fail(QStringLiteral("one output folder at most"));
    const QString output =
        QDir(parser.positionalArguments().value(0, QStringLiteral("demo-output"))).absolutePath();
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(output))
        return fail(output + QStringLiteral(": cannot be created"));
    // Checked before anything starts, because without the bundle the plug-in nodes could not
    // render.
    if (!ResolveSimHarness::rendersPluginNodes())
        return fail(QStringLiteral("this build has no plug-in bundle for the stand-in to render "
                                   "with"));

    // The settings live in a store of the demo's own; the user's are never read or written.
    QTemporaryDir settingsFolder(QDir::tempPath() + QStringLiteral("/zv-capture-demo-XXXXXX"));
    // QTemporaryDir fills in the XXXXXX with a unique suffix and, by default, removes the folder
    // and the settings file when settingsFolder is destroyed at the end of main.
    if (!settingsFolder.isValid())
        return fail(QStringLiteral("cannot create a folder for the settings"));

    say(QStringLiteral("One capture against the stand-in for Resolve, with the demo scene."));
    ResolveSimHarness sim(ResolveSimHarness::demoScenePath());
    // Starting the harness comes first: the TMPDIR and the paths below come from it.
    if (!sim.ok())
        return fail(QStringLiteral("the stand-in did not start: ") + sim.error());
    // Both sides find the request folder from TMPDIR, as the application and the plug-in do.
    qputenv("TMPDIR", QFile::encodeName(sim.tempFolder()));
    // Looked up after TMPDIR is changed, so it names the same request folder that the harness's
    // plug-in nodes use. Here it is only checked and printed.
    const zv::TempFolder requestFolder = zv::privateTempFolder();
    if (!requestFolder.ok())
        return fail(QString::fromStdString(requestFolder.error));

    // The same paths feed both the settings and the connector, so every platform lookup points at
    // the harness.
    const zv::PlatformPaths paths = zv::test::simPlatformPaths(sim);
    zv::CaptureSettings settings(
        std::make_unique<QSettings>(settingsFolder.filePath(QStringLiteral("settings.ini")),
                                    QSettings::IniFormat),
        paths);
    // Every setting the capture reads is set explicitly in the private store, so nothing depends
    // on an earlier run.
    settings.setResolveAppPath(sim.appPath());
    settings.setOutputDirectory(output);
    settings.setShowName(QStringLiteral("Demo"));
    settings.setIdtName(QStringLiteral("Log"));
    settings.setOdtName(QStringLiteral("Rec709"));
    settings.setNoteName(QStringLiteral("Warm"));
    settings.setLutQuality(zv::LutQualityOption::standard33);

    say(field(QStringLiteral("Scene"),
              QDir::current().relativeFilePath(ResolveSimHarness::demoScenePath())));
    say(field(QStringLiteral("Nodes"), clipNodes(sim)));
    say(field(QStringLiteral("Resolve path"), sim.appPath() + QStringLiteral(" (the stand-in's)")));
    say(field(QStringLiteral("Plug-in bundle"), ResolveSimHarness::pluginBundlePath()));
    say(field(QStringLiteral("Request folder"),
              QString::fromStdString(requestFolder.path) + QStringLiteral(" (TMPDIR of both)")));
    say(field(QStringLiteral("Settings store"),
              settingsFolder.filePath(QStringLiteral("settings.ini")) +
                  QStringLiteral(" (temporary; yours is left alone)")));
    say(field(QStringLiteral("Output folder"), output));
    say();

    // connector, alerts and notifier are declared before service, so they are destroyed after it.
    zv::ResolveConnector connector(paths, kBridgeLimits);
    AnsweringAlerts alerts;
    PrintingNotifier notifier;
    zv::CaptureService service(connector, zv::TriggerFileManager(), alerts, notifier,
                               kConsumptionTimeout);
    // Only printed; the file actually written is reported afterwards through lastCapturedFile.
    const QString filename = settings.generateFilename() + QStringLiteral(".cube");
    say(QStringLiteral("Capturing %1 ...").arg(filename));
    // Once this returns, the outcome is read from state(), lastCapturedFile(), the notifier and
    // the harness's recorded calls.
    service.capture(settings);
    say();

    const zv::CaptureState state = service.state();
    say(field(QStringLiteral("Capture state"), kindName(state.kind())));
    say(field(QStringLiteral("Message"), state.message()));
    say(field(QStringLiteral("Notification"), notifier.lastTitle));
    // value_or prints "none" when no file was recorded.
    say(field(QStringLiteral("LUT written"), service.lastCapturedFile().value_or("none")));
    say(field(QStringLiteral("Node switches"),
              nodeSwitches(sim).join(QLatin1Char(' ')) + QStringLiteral(" ([node, on])")));
    say(field(QStringLiteral("Nodes after"), clipNodes(sim)));
    // Printed only when the harness recorded problems, so a clean run shows no such line.
    const QJsonArray problems = sim.state().value("renderProblems").toArray();
    if (!problems.isEmpty())
        say(field(QStringLiteral("Render problems"),
                  QString::fromUtf8(QJsonDocument(problems).toJson(QJsonDocument::Compact))));
    say();

    // A success state alone is not enough; a written file is also needed before comparing.
    if (state.kind() != zv::CaptureState::Kind::success || !service.lastCapturedFile())
        return fail(QStringLiteral("the capture did not succeed"));
    // The grade the captured LUT must reproduce is the .cube file in the harness's demo folder.
    if (!compareWithGrade(*service.lastCapturedFile(),
                          ResolveSimHarness::demoFolder() + QStringLiteral("/warm-grade.cube")))
        return fail(QStringLiteral("the captured LUT is not the demo grade"));
    say();
    say(QStringLiteral("Capture succeeded: %1").arg(*service.lastCapturedFile()));
    return 0;
}
