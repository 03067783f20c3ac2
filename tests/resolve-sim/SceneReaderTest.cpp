/*
 * Checks readScene's error messages and the round trip through writeScene. Each BadScene row is
 * read under the source name s.json and must fail with an error that starts with that name and
 * holds a fragment giving the path to the bad value and what was expected. The round-trip test
 * reads a scene file, writes it, reads that back and writes again, and requires the two written
 * objects to be equal.
 */
#include "testing/resolve-sim/SceneReader.h"

#include "testing/resolve-sim/ResolveSimHarness.h"
#include "testing/resolve-sim/SceneWriter.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace zv::sim {
namespace {

struct BadScene {
    const char* json;
    const char* message; // a fragment the error must hold
};

// Labels each row with its scene JSON in gtest's output.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.json;
}

class SceneReaderFaults : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneReaderFaults, NamesThePlaceAndWhatWasExpected) {
    // The demo folder is where relative LUT names are looked for; s.json is the name that must
    // begin each error.
    const SceneReadResult result =
        readScene(GetParam().json, ResolveSimHarness::demoFolder(), QStringLiteral("s.json"));
    ASSERT_FALSE(result.scene);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("s.json: "))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(GetParam().message)))
        << result.error.toStdString();
}

// %1 takes one clip object, wrapping it in a minimal project and timeline.
const char* const kClip = R"({"project": {"timeline": {"clips": [%1]}}})";

std::string clipScene(const char* clip) {
    return QString::fromLatin1(kClip).arg(QString::fromUtf8(clip)).toStdString();
}

// Node 0 is valid and node 1 has radius -1, so the path must point at index 1.
const std::string kBadNode =
    clipScene(R"({"layers": [[{"label": "A"}, {"blur": {"radius": -1}}]]})");
const std::string kTwoEffects =
    clipScene(R"({"layers": [[{"lut": "warm-grade.cube", "blur": {"radius": 1}}]]})");
const std::string kMissingLut = clipScene(R"({"layers": [[{"lut": "nowhere.cube"}]]})");
const std::string kUnknownGroup = clipScene(R"({"group": "Look", "layers": [[]]})");
const std::string kNoGrade = clipScene(R"({"name": "A"})");
const std::string kBadVersion =
    clipScene(R"({"versions": [{"name": "V", "layers": [[]]}], "currentVersion": "W"})");
// insert(1, ...) puts playheadMoves just after the opening brace, beside project; with one clip
// the only valid target is 0, so 1 is refused.
const std::string kMoveToNoClip =
    clipScene(R"({"layers": [[]]})")
        .insert(1, R"("playheadMoves": [{"after": "NodeGraph.SetNodeEnabled", "to": 1}],)");
const std::string kTypo = clipScene(R"({"layers": [[{"lable": "HALD"}]]})");

// With no albums the allowed range reads 0 to -1, so currentAlbum 0 is out of range.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneReaderFaults,
    ::testing::Values(
        BadScene{"{", "not valid JSON"},
        BadScene{R"({"version": "19.1"})", "version: expected a version such as"},
        BadScene{R"({"failing": ["Timeline.Grab"]})", "failing[0]: expected a scripting call"},
        BadScene{R"({"stillExport": {"jpg": "sometimes"}})",
                 "stillExport.jpg: expected \"normal\""},
        BadScene{kBadNode.c_str(), "project.timeline.clips[0].layers[0][1].blur.radius: expected "
                                   "a number from 0 to 100"},
        BadScene{kTwoEffects.c_str(), "layers[0][0]: a node does one thing"},
        BadScene{kMissingLut.c_str(), "layers[0][0].lut: no LUT file at"},
        BadScene{kUnknownGroup.c_str(), "clips[0].group: no colour group named \"Look\""},
        BadScene{kNoGrade.c_str(), "clips[0]: expected either \"layers\""},
        BadScene{kBadVersion.c_str(), "clips[0].currentVersion: no version named \"W\""},
        BadScene{kTypo.c_str(), "layers[0][0].lable: unknown key; expected one of label,"},
        BadScene{R"({"project": {"gallery": {"albums": [], "currentAlbum": 0}}})",
                 "gallery.currentAlbum: expected a whole number from 0 to -1"},
        BadScene{kMoveToNoClip.c_str(), "playheadMoves[0].to: expected a whole number from 0 to 0"},
        BadScene{R"({"playheadMoves": [{"after": "Timeline.Move", "to": null}]})",
                 "playheadMoves[0].after: expected a scripting call"}),
    [](const ::testing::TestParamInfo<BadScene>& row) {
        // Rows are named by index, as their JSON could not serve as a test name.
        return "Row" + std::to_string(row.index);
    });

// What the stand-in reports as its state must read back as the same scene, or tests that start
// from a reported state would quietly test something else.
TEST(SceneWriter, WritesWhatTheReaderReadsBack) {
    // walk-scene.json is the scene the process tests use, so it must round-trip as the demo does.
    const QString walk =
        QStringLiteral(ZV_RESOLVE_SIM_TEST_DIR) + QStringLiteral("/walk-scene.json");
    for (const QString& path : {ResolveSimHarness::demoScenePath(), walk}) {
        const SceneReadResult first = readSceneFile(path);
        ASSERT_TRUE(first.scene) << first.error.toStdString();
        const QJsonObject written = writeScene(*first.scene);
        const SceneReadResult second =
            readScene(QJsonDocument(written).toJson(), QFileInfo(path).absolutePath(), path);
        ASSERT_TRUE(second.scene) << second.error.toStdString();
        // Comparing the two written objects, not the first file, allows the writer to fill in
        // defaults while still catching anything it drops or changes.
        EXPECT_EQ(writeScene(*second.scene), written) << path.toStdString();
    }
}

} // namespace
} // namespace zv::sim
