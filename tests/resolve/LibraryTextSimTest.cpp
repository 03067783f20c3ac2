// A scripting library's own text on the programs' standard output, through the stand-in: whatever
// it writes as it loads (a greeting in another encoding, text without a line break, a character
// cut in the middle), every program's outcome is read, in every Python and locale.

#include "BridgeTestSupport.h"
#include "app/resolve/AnswerChannel.h"
#include "app/resolve/ConnectionProbe.h"
#include "app/resolve/PythonProcess.h"
#include "tests/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace zv {
namespace {

using test::SimBridge;

// LC_ALL values: the C locale and its POSIX name (cron, some containers and remote sessions) and
// a UTF-8 one.
const char* const kLocales[] = {"C", "POSIX", "C.UTF-8"};

struct LibraryText {
    const char* name;
    const char* head; // runs as the library loads, before the stand-in's library is loaded
};

const LibraryText kLibraryTexts[] = {
    {"a greeting in Latin-1 on a line of its own",
     "import sys\nsys.stdout.flush()\nsys.stdout.buffer.write(b'caf\\xe9\\n')\n"
     "sys.stdout.buffer.flush()\n"},
    {"text without a line break", "import sys\nsys.stdout.write('Connecting...')\n"},
    {"a character cut at the end of a write", "import os\nos.write(1, b'\\xe2\\x82')\n"},
    // Written as the programs' answers are, on standard output: still only text.
    {"look-alikes of answers",
     "print('[\"said\", \"OK:{}\"]')\nprint('[\"said\", \"ERROR:No project open\"]')\n"
     "print('OK:{\"connected\": false}')\n"},
};

// The stand-in's scripting library behind one that writes `text` as it loads; in a folder of its
// own below root.
QString writeTalkingLibrary(const QString& root, const SimBridge& bridge, const LibraryText& text) {
    return test::writeWrappingLibrary(root + QLatin1Char('/') + QString::fromUtf8(text.name),
                                      bridge.lib(), text.head, "scriptapp = _real.scriptapp\n");
}

// What the setup's connection check reads from its probe, run with this library.
std::optional<ConnectionFindings> probeConnection(const QString& python, const QString& library) {
    QProcess probe;
    AnswerChannel answers;
    startPythonProgram(probe, python, connectionProbeProgram(library),
                       QProcessEnvironment::systemEnvironment(), &answers);
    answers.readWhileRunning();
    if (!probe.waitForFinished(60000))
        return std::nullopt;
    return parseConnectionProbe(ProgramAnswers(answers.finish()));
}

QString describe(const std::optional<ResolveError>& failure) {
    return failure ? failure->errorDescription() : QStringLiteral("(success)");
}

TEST(LibraryTextSim, EveryOutcomeIsReadWhateverTheLibraryWrites) {
    for (const QString& python : test::testPythons()) {
        for (const char* locale : kLocales) {
            SCOPED_TRACE(python.toStdString() + ", LC_ALL=" + locale);
            test::ScopedEnvironment environment;
            environment.set("LC_ALL", locale);
            SimBridge closed(R"({"version": "19.2.0", "project": null})", test::shortLimits(),
                             python);
            SimBridge graded(R"({"version": "20.2.0", "project": {
                "gallery": {"albums": [{"name": "Stills 1", "stills": []}], "currentAlbum": 0},
                "timeline": {"currentItem": 0, "clips": [{"source": {"width": 64, "height": 36},
                    "layers": [[{"label": "HALD", "tools": ["OFX: Zelo Vantis"]},
                                {"label": "Soft", "tools": ["Blur"]},
                                {"label": "LUT", "tools": ["OFX: Zelo Vantis"]}]]}]}}})",
                             test::shortLimits(), python);
            ASSERT_TRUE(closed.sim.ok()) << closed.sim.error().toStdString();
            ASSERT_TRUE(graded.sim.ok()) << graded.sim.error().toStdString();
            const QString folder = graded.sim.folder() + QStringLiteral("/drx");
            ASSERT_TRUE(QDir().mkpath(folder));

            for (const LibraryText& text : kLibraryTexts) {
                SCOPED_TRACE(text.name);
                const QString library = writeTalkingLibrary(closed.sim.folder(), closed, text);
                EXPECT_EQ(describe(closed.connector.connect(library)),
                          QStringLiteral("No project open"));
                const std::optional<ConnectionFindings> probed = probeConnection(python, library);
                ASSERT_TRUE(probed);
                EXPECT_TRUE(probed->connected);
                EXPECT_EQ(probed->version, (QList<qint64>{19, 2, 0, 0}));

                const QString talking = writeTalkingLibrary(graded.sim.folder(), graded, text);
                const auto scan = graded.connector.preflightScan(talking, 1);
                ASSERT_TRUE(scan.ok()) << scan.error().errorDescription().toStdString();
                EXPECT_EQ(scan.value(), QList<PreflightWarning>(
                                            {{"blocklist", "Blur", "Clip L1 node 2", "Soft"}}));

                QFile::remove(folder + QStringLiteral("/Look.drx"));
                const auto drx =
                    graded.connector.exportDrx(folder, QStringLiteral("Look"), talking);
                ASSERT_TRUE(drx.ok()) << drx.error().errorDescription().toStdString();
                EXPECT_EQ(drx.value(), folder + QStringLiteral("/Look.drx"));
                EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Look.drx")));
            }
        }
    }
}

// A library that writes megabytes and then fails: the failure the user reads quotes the end of
// its text, where the exception stands, within the bound.
TEST(LibraryTextSim, ALibrarysMegabytesAreQuotedByTheirEnd) {
    SimBridge bridge(R"({"version": "19.2.0", "project": null})", test::shortLimits());
    ASSERT_TRUE(bridge.sim.ok()) << bridge.sim.error().toStdString();
    const QString library = test::writeWrappingLibrary(
        bridge.sim.folder() + QStringLiteral("/talkative"), bridge.lib(),
        "import sys\nsys.stdout.write('library talk ' * ((10 << 20) // 13))\n",
        "def scriptapp(name):\n    raise RuntimeError('socket closed')\n");
    const std::optional<ResolveError> failure = bridge.connector.connect(library);
    ASSERT_TRUE(failure);
    const QString told = failure->errorDescription();
    EXPECT_LE(told.size(), 2 * kLongestQuotedOutput);
    EXPECT_TRUE(told.endsWith(QStringLiteral("library talk\nRuntimeError: socket closed")))
        << told.right(200).toStdString();
}

} // namespace
} // namespace zv
