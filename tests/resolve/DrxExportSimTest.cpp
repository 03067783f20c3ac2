// The DRX export program against the stand-in.

#include "BridgeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace zv {
namespace {

using test::SimBridge;

// One clip, a user album "Stills 1" holding one still; `extra` adds top-level keys.
std::string sceneWith(const char* extra = "") {
    return std::string("{") + extra + R"( "version": "20.2.0", "project": {
        "gallery": {"albums": [{"name": "Stills 1", "stills": [{"label": "first"}]}],
                    "currentAlbum": 0},
        "timeline": {"currentItem": 0, "clips": [{"source": {"width": 64, "height": 36},
                                                   "layers": [[{"label": "Grade"}]]}]}}})";
}

const QString kStaging = QStringLiteral("Zelo Vantis Export Staging");

QString outputFolder(const SimBridge& bridge) {
    const QString folder = bridge.sim.folder() + QStringLiteral("/drx");
    QDir().mkpath(folder);
    return folder;
}

QStringList labels(const QJsonArray& stills) {
    QStringList found;
    for (const auto& still : stills)
        found.append(still.toObject().value("label").toString());
    return found;
}

// The staging album exists once and is empty; the user's album is current again.
void expectGalleryTidy(const SimBridge& bridge) {
    const QJsonObject gallery = bridge.gallery();
    EXPECT_EQ(gallery.value("currentAlbum").toInt(), 0);
    const QJsonArray albums = gallery.value("albums").toArray();
    ASSERT_EQ(albums.size(), 2);
    EXPECT_EQ(albums[1]["name"].toString(), kStaging);
    EXPECT_TRUE(albums[1]["stills"].toArray().isEmpty());
}

TEST(DrxExportSim, ExportsRenamesAndImportsIntoTheUsersAlbum) {
    const std::string scene = sceneWith();
    SimBridge bridge(scene.c_str());
    const QString folder = outputFolder(bridge);
    QFile old(folder + QStringLiteral("/Look_v001.drx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
    old.close();

    for (const QString& name : {QStringLiteral("Look_v001"), QStringLiteral("Look_v002")}) {
        const auto path = bridge.connector.exportDrx(folder, name, bridge.lib());
        ASSERT_TRUE(path.ok()) << path.error().errorDescription().toStdString();
        EXPECT_EQ(path.value(), folder + QLatin1Char('/') + name + QStringLiteral(".drx"));
    }

    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({QStringLiteral("Look_v001.drx"), QStringLiteral("Look_v002.drx")}));
    QFile replaced(folder + QStringLiteral("/Look_v001.drx"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_NE(replaced.readAll(), QByteArray("an earlier export"));
    expectGalleryTidy(bridge);
    EXPECT_EQ(labels(bridge.gallery().value("albums")[0]["stills"].toArray()),
              QStringList({QStringLiteral("first"), QStringLiteral("Look_v001"),
                           QStringLiteral("Look_v002")}));
    EXPECT_EQ(bridge.calls(QStringLiteral("Gallery.CreateGalleryStillAlbum")).size(), 1);
}

TEST(DrxExportSim, ReusesAndEmptiesAStagingAlbumLeftBehind) {
    SimBridge bridge(R"({"version": "20.2.0", "project": {
        "gallery": {"albums": [{"name": "Stills 1"},
                               {"name": "Zelo Vantis Export Staging",
                                "stills": [{"label": "left"}, {"label": "over"}]}],
                    "currentAlbum": 0},
        "timeline": {"currentItem": 0, "clips": [{"source": {"width": 64, "height": 36},
                                                   "layers": [[{"label": "Grade"}]]}]}}})");
    const QString folder = outputFolder(bridge);
    const auto path = bridge.connector.exportDrx(folder, QStringLiteral("Look"), bridge.lib());
    ASSERT_TRUE(path.ok()) << path.error().errorDescription().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("Look.drx")}));
    expectGalleryTidy(bridge);
    EXPECT_TRUE(bridge.calls(QStringLiteral("Gallery.CreateGalleryStillAlbum")).isEmpty());
    EXPECT_EQ(labels(bridge.gallery().value("albums")[0]["stills"].toArray()),
              QStringList({QStringLiteral("Look")}));
}

// Another format is tried when one writes no DRX file; the pictures written beside are removed.
TEST(DrxExportSim, FallsBackToTheNextFormat) {
    const char* const variants[] = {
        R"("stillExport": {"drx": "fail"},)",
        R"("stillExport": {"drx": "noFiles", "jpg": "imageOnly"},)",
    };
    for (const char* variant : variants) {
        SCOPED_TRACE(variant);
        const std::string scene = sceneWith(variant);
        SimBridge bridge(scene.c_str());
        const QString folder = outputFolder(bridge);
        const auto path = bridge.connector.exportDrx(folder, QStringLiteral("Look"), bridge.lib());
        ASSERT_TRUE(path.ok()) << path.error().errorDescription().toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("Look.drx")}));
        expectGalleryTidy(bridge);
    }
}

// Whatever fails after the staging album is made, it is left empty and the user's album current.
TEST(DrxExportSim, FailuresLeaveTheGalleryTidy) {
    struct Case {
        const char* extra;
        bool folderExists;
        const char* failure;
    };
    const Case cases[] = {
        {R"("failing": ["Timeline.GrabStill"],)", true, "Failed to grab still"},
        {R"("stillExport": {"drx": "fail", "jpg": "fail", "dpx": "fail"},)", true, "Export failed"},
        {"", false, "FileNotFoundError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        const std::string scene = sceneWith(c.extra);
        SimBridge bridge(scene.c_str());
        const QString folder = c.folderExists ? outputFolder(bridge)
                                              : bridge.sim.folder() + QStringLiteral("/missing");
        const auto path = bridge.connector.exportDrx(folder, QStringLiteral("Look"), bridge.lib());
        ASSERT_FALSE(path.ok());
        EXPECT_TRUE(path.error().errorDescription().contains(QString::fromUtf8(c.failure)))
            << path.error().errorDescription().toStdString();
        expectGalleryTidy(bridge);
        EXPECT_EQ(labels(bridge.gallery().value("albums")[0]["stills"].toArray()),
                  QStringList({QStringLiteral("first")}));
    }
}

// A name the rename cannot place (its subfolder is missing in the DRX folder) fails with the
// reason, and the export made under the temporary prefix does not stay behind.
TEST(DrxExportSim, AFailedRenameLeavesNoTemporaryExport) {
    const std::string scene = sceneWith();
    SimBridge bridge(scene.c_str());
    const QString folder = outputFolder(bridge);
    // A folder where the file should go: nothing can be renamed over it.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Look.drx")));
    const auto path = bridge.connector.exportDrx(folder, QStringLiteral("Look"), bridge.lib());
    ASSERT_FALSE(path.ok());
    EXPECT_TRUE(path.error().errorDescription().startsWith(QStringLiteral("Rename failed: ")))
        << path.error().errorDescription().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("Look.drx")}));
    expectGalleryTidy(bridge);
}

// The stand-in's scripting library behind one that sends the program SIGTERM once the still has
// been exported, as a stop from outside would arrive.
QString writeStopAfterExport(const QString& root, const SimBridge& bridge) {
    return test::writeInterceptingLibrary(root, bridge.lib(), "", "", R"(
if name == "ExportStills":
    os.kill(os.getpid(), signal.SIGTERM)
)");
}

// Stopped from outside half-way, the export tidies up (the gallery, its temporary files) and is
// told as ended by the signal, as a program the signal killed on the spot would be.
TEST(DrxExportSim, AStopHalfWayIsToldAsTheSignalAfterTheTidyUp) {
    const std::string scene = sceneWith();
    SimBridge bridge(scene.c_str());
    const QString folder = outputFolder(bridge);
    const QString stopping = writeStopAfterExport(bridge.sim.folder(), bridge);
    const auto path = bridge.connector.exportDrx(folder, QStringLiteral("Look"), stopping);
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().errorDescription(),
              QStringLiteral("Script crashed with signal 15 (SIGTERM)"));
    EXPECT_FALSE(bridge.calls(QStringLiteral("GalleryStillAlbum.ExportStills")).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    expectGalleryTidy(bridge);
}

// A folder's name may hold any character, line breaks included: the path the export gives back is
// the file it wrote.
TEST(DrxExportSim, ThePathGivenBackIsTheFileWrittenWhateverTheFolderHolds) {
    const std::string scene = sceneWith();
    SimBridge bridge(scene.c_str());
    const QString names[] = {QStringLiteral("carriage\rreturn"), QStringLiteral("line\nfeed"),
                             QStringLiteral("tab\there"), QStringLiteral("line\u2028separator"),
                             QStringLiteral("\r\n\t\u2028\u2029\"\\ all")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = bridge.sim.folder() + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto path = bridge.connector.exportDrx(folder, QStringLiteral("Look"), bridge.lib());
        ASSERT_TRUE(path.ok()) << path.error().errorDescription().toStdString();
        EXPECT_EQ(path.value(), folder + QStringLiteral("/Look.drx"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("Look.drx")}));
    }
}

// A name that is not one file inside the folder would put the still, and replace a file,
// elsewhere: no program runs for it, and nothing is written.
TEST(DrxExportSim, ANameThatLeavesTheFolderRunsNoProgram) {
    const std::string scene = sceneWith();
    SimBridge bridge(scene.c_str());
    const QString folder = outputFolder(bridge);
    for (const QString& name :
         {QStringLiteral("../OtherShow/Final"), folder + QStringLiteral("/../absdrx"),
          QStringLiteral(".."), QStringLiteral("a") + QChar(0) + "b", QString()}) {
        const auto path = bridge.connector.exportDrx(folder, name, bridge.lib());
        ASSERT_FALSE(path.ok()) << name.toStdString();
        EXPECT_EQ(path.error().kind(), ResolveError::Kind::scriptError);
    }
    EXPECT_TRUE(bridge.calls(QStringLiteral("Timeline.GrabStill")).isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(bridge.sim.folder() + QStringLiteral("/absdrx.drx")));
}

} // namespace
} // namespace zv
