// Text of any length and any script on its way into the bridge's programs, through the stand-in:
// every field at its own limit and every non-ASCII label, name and folder reaches Resolve and the
// plug-in whole on both roads of a capture (the bridge's programs of a normal capture, and the
// program of "Auto-Disable & Capture", which writes the request itself), on the build's Python and
// the oldest one the programs are written for, in the C and in a UTF-8 locale; and no PYTHON*
// variable of the user's stops or changes a program.

#include "BridgeTestSupport.h"
#include "app/resolve/ScriptRunner.h"
#include "tests/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;
using test::PlugInThread;
using test::SimBridge;

// The most characters a line of the settings holds: a line edit's own limit.
constexpr qsizetype kFieldLimit = 32767;

// LC_ALL values: the C locale (cron, some containers and remote sessions) and a UTF-8 one.
const char* const kLocales[] = {"C", "C.UTF-8"};

struct TextCase {
    const char* name;
    QString label;       // of the HALD node, which finds it below Resolve 20; also the LUT's title
    QString description; // of the LUT, inside the request
    QString folder;      // in every folder: the stand-in's (so the library's), the requests', the
                         // programs' working folder, the output folder
    QString fileName;    // of the LUT and its still
};

QList<TextCase> textCases() {
    return {
        {"non-ASCII label, names and folders", QStringLiteral("Z\u00e9lo HALD \u2713"),
         QStringLiteral("\u00c9talonnage \u2013 nuit \u4e2d"), QStringLiteral("Z\u00e9lo \u2713"),
         QStringLiteral("\u00c9bauche \u6f22\u5b57")},
        {"label and description at the field's limit, three-byte characters, quotes",
         QString(kFieldLimit - 4, QChar(0x4e2d)) + QStringLiteral("\"'\\\u2713"),
         QString(kFieldLimit, QChar(0x4e2d)), QStringLiteral("plain"), QStringLiteral("look")},
        {"description of 70,000 characters", QStringLiteral("HALD"), QString(70000, QChar(0x00e9)),
         QStringLiteral("plain"), QStringLiteral("look")},
    };
}

QJsonObject node(const QString& label, bool plugin) {
    QJsonObject node{{"label", label}};
    if (plugin) {
        node.insert("tools", QJsonArray{"OFX: Zelo Vantis"});
        node.insert("enabled", false);
    }
    return node;
}

// One clip graded HALD node, a spatial node, LUT node; a gallery for the still.
QByteArray scene(const char* version, const QString& label) {
    const QJsonArray layer{node(label, true),
                           QJsonObject{{"label", "Soft"}, {"tools", QJsonArray{"Blur"}}},
                           node(QStringLiteral("LUT"), true)};
    const QJsonObject gallery{{"albums", QJsonArray{QJsonObject{{"name", "Stills 1"}}}},
                              {"currentAlbum", 0}};
    const QJsonObject timeline{{"currentItem", 0},
                               {"clips", QJsonArray{QJsonObject{{"layers", QJsonArray{layer}}}}}};
    const QJsonObject project{{"gallery", gallery}, {"timeline", timeline}};
    return QJsonDocument(QJsonObject{{"version", version}, {"project", project}})
        .toJson(QJsonDocument::Compact);
}

// The switches the programs asked of the HALD node.
QStringList haldSwitches(const SimBridge& bridge) {
    QStringList switches = bridge.calls(QStringLiteral("NodeGraph.SetNodeEnabled"));
    switches.removeIf([](const QString& call) { return !call.contains(QLatin1String("[1,")); });
    return switches;
}

// A normal capture's programs: connect, the HALD node found by its label (Resolve 19) and switched
// on, the preflight scan, the node switched off, the LUT list refreshed, the still exported.
void expectNormalRoad(const TextCase& c, const QString& python, const QString& outputFolder) {
    SimBridge bridge(scene("19.2.0", c.label).constData(), test::shortLimits(), python);
    ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
    ResolveConnector& connector = bridge.connector;
    ASSERT_EQ(connector.pythonPath(), std::optional<QString>(python));

    const auto connected = connector.connect(bridge.lib(), bridge.sim.appPath());
    EXPECT_FALSE(connected) << connected->errorDescription().toStdString();
    std::optional<ClipPlace> scanned;
    const auto preflight = connector.preflightScan(bridge.lib(), 0, &scanned);
    EXPECT_TRUE(preflight.ok()) << preflight.error().errorDescription().toStdString();
    const HaldCapture held = connector.captureWithHaldNode(
        c.label, bridge.requestPath(), std::chrono::milliseconds(0), bridge.lib(), scanned);
    EXPECT_FALSE(held.failure) << held.failure->errorDescription().toStdString();
    EXPECT_FALSE(held.nodeMayBeOn);
    ASSERT_TRUE(held.place);
    EXPECT_EQ(held.place->label, c.label);
    connector.disableNode(c.label, bridge.lib(), 0);
    EXPECT_EQ(haldSwitches(bridge).size(), 3) << haldSwitches(bridge).join(' ').toStdString();
    connector.refreshLutList(bridge.lib());

    const auto drx = connector.exportDrx(outputFolder, c.fileName, bridge.lib(), held.place);
    ASSERT_TRUE(drx.ok()) << drx.error().errorDescription().toStdString();
    const QString expected = outputFolder + QLatin1Char('/') + c.fileName + QStringLiteral(".drx");
    EXPECT_EQ(drx.value(), std::optional<QString>(expected));
    EXPECT_TRUE(QFile::exists(expected));
}

// "Auto-Disable & Capture": the program writes the request itself, and the plug-in reads it whole.
void expectAutoDisableRoad(const TextCase& c, const QString& python, const QString& outputFolder) {
    SimBridge bridge(scene("20.2.0", c.label).constData(), test::shortLimits(), python);
    ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
    const QString request = QStringLiteral("OUTPUT_PATH=") + outputFolder + QLatin1Char('/') +
                            c.fileName + QStringLiteral(".cube\nLUT_TITLE=") + c.label +
                            QStringLiteral("\nLUT_DESCRIPTION=") + c.description;

    PlugInThread plugin(bridge.requestPath(), true);
    const auto failure =
        bridge.connector.captureWithAutoDisable(request, bridge.requestPath(), bridge.lib())
            .failure;
    plugin.finish();
    EXPECT_FALSE(failure) << failure->errorDescription().left(2000).toStdString();
    EXPECT_TRUE(plugin.received() == request.toUtf8())
        << plugin.received().size() << " bytes received of " << request.toUtf8().size();
    EXPECT_EQ(haldSwitches(bridge).size(), 2) << haldSwitches(bridge).join(' ').toStdString();
}

TEST(ProgramTextSim, EveryFieldAndNameCapturesOnBothRoadsInEveryLocale) {
    for (const QString& python : test::testPythons()) {
        for (const char* locale : kLocales) {
            for (const TextCase& c : textCases()) {
                SCOPED_TRACE(python.toStdString() + ", LC_ALL=" + locale + ", " + c.name);
                test::ScopedEnvironment environment;
                environment.set("LC_ALL", locale);
                // Every folder of the test, the stand-in's and the programs' own, below this one.
                QTemporaryDir temp(QStringLiteral("/tmp/zv-") + c.folder +
                                   QStringLiteral("-XXXXXX"));
                ASSERT_TRUE(temp.isValid());
                environment.set("TMPDIR", QFile::encodeName(temp.path()).toStdString());
                const QString output = temp.filePath(QStringLiteral("out ") + c.folder);
                ASSERT_TRUE(QDir().mkpath(output));

                expectNormalRoad(c, python, output);
                expectAutoDisableRoad(c, python, output);
            }
        }
    }
}

// What users and their tools put in the environment; with any of these an interpreter could stop
// at start-up, write another encoding, print to standard error, or run a file of its own.
const char* const kHostileVariables[][2] = {
    {"PYTHONMALLOC", "nonsense"},
    {"PYTHONHOME", "/nonexistent"},
    {"PYTHONSTARTUP", "@FOLDER@/startup.py"},
    {"PYTHONIOENCODING", "ascii:strict"},
    {"PYTHONUTF8", "0"},
    {"PYTHONWARNINGS", "error"},
    {"PYTHONDEVMODE", "1"},
    {"PYTHONINSPECT", "1"},
    {"PYTHONVERBOSE", "1"},
    {"PYTHONOPTIMIZE", "2"},
    {"PYTHONHASHSEED", "nonsense"},
    {"PYTHONMALLOCSTATS", "1"},
    {"PYTHONCOERCECLOCALE", "warn"},
    {"PYTHONBREAKPOINT", "nonsense.call"},
    {"PYTHONPATH", ":relative:@FOLDER@"},
};

TEST(ProgramTextSim, NoPythonVariableOfTheUsersReachesAProgram) {
    for (const QString& python : test::testPythons()) {
        SCOPED_TRACE(python.toStdString());
        QTemporaryDir folder(QStringLiteral("/tmp/zv-Z\u00e9lo \u2713-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        const QString marker = folder.filePath(QStringLiteral("startup-ran"));
        test::writeFile(folder.path(), QStringLiteral("startup.py"),
                        "open('" + marker.toUtf8() + "', 'w')\n");
        test::writeFile(folder.path(), QStringLiteral("zv_module_here.py"), "ANSWER = 'here'\n");
        test::ScopedEnvironment environment;
        environment.set("LC_ALL", "C");
        for (const auto& [name, value] : kHostileVariables)
            environment.set(name, QString::fromUtf8(value)
                                      .replace(QStringLiteral("@FOLDER@"), folder.path())
                                      .toStdString());

        // The interpreter search finds it, and a normal capture's programs run.
        expectNormalRoad(textCases().front(), python, folder.path());

        // A program's environment holds no PYTHON* variable but the folders meant for it, and
        // the program imports from them, a non-ASCII one in the C locale too.
        QProcessEnvironment bridge = QProcessEnvironment::systemEnvironment();
        bridge.insert(QStringLiteral("PYTHONPATH"), folder.path());
        const auto seen = ScriptRunner(bridge, 1s)
                              .run(python,
                                   QStringLiteral("import os, zv_module_here\n"
                                                  "print(sorted(name for name in os.environ "
                                                  "if name.startswith('PYTHON')))\n"
                                                  "print(zv_module_here.ANSWER)"),
                                   60s);
        ASSERT_FALSE(seen.failure) << seen.failure->errorDescription().toStdString();
        EXPECT_EQ(seen.output, QStringLiteral("['PYTHONPATH']\nhere"));
        EXPECT_FALSE(QFile::exists(marker));
    }
}

} // namespace
} // namespace zv
