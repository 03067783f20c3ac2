/*
 * Tests still export and import against temporary folders: a parameterised table checks, for each
 * format and mode, what writeStillFiles answers and which files it leaves; one test reads the
 * written files back to check their formats; one checks that readStillFile takes a .drx's grade
 * and refuses other or missing files. Each test writes into its own QTemporaryDir, so a folder
 * listing shows only that test's files.
 */
#include "testing/resolve-sim/StillExporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv::sim {
namespace {

// An unreadable or missing file gives an empty array, so a content check fails instead of the
// helper stopping.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes are taken most significant first: 00 00 00 05 gives 5. The cast to quint8 keeps a byte
// such as 0xFF from sign-extending into the higher bits.
quint32 bigEndian32(const QByteArray& bytes, int offset) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<quint8>(bytes[offset + i]);
    return v;
}

// files lists the folder's entries in name order, as QDir::Name sorts them, so "P_1.dpx" comes
// before "P_1.drx".
struct ExportCase {
    const char* format;
    StillExportMode mode;
    bool answer;
    QStringList files;
};

// Google Test prints a failing row with this instead of its raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.format << " mode " << static_cast<int>(c.mode);
}

class StillExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(StillExport, WritesTheFilesTheModeAsksFor) {
    QTemporaryDir folder;
    Still still;
    still.grade = QStringLiteral("<Grade/>");
    Image frame(4, 3);
    const ExportCase& c = GetParam();
    EXPECT_EQ(writeStillFiles(still, frame, folder.filePath(QStringLiteral("P_1")),
                              QString::fromLatin1(c.format), c.mode),
              c.answer);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name).join(' ').toStdString(),
              c.files.join(' ').toStdString());
}

// The modes array is indexed by the mode's integer value, so its order has to follow
// StillExportMode's. Each format and mode pair appears once in the table, which keeps the
// generated names unique.
std::string exportCaseName(const ::testing::TestParamInfo<ExportCase>& row) {
    static const char* const modes[] = {"Normal", "Fail", "NoFiles", "ImageOnly"};
    return std::string(row.param.format) + "_" + modes[static_cast<int>(row.param.mode)];
}

INSTANTIATE_TEST_SUITE_P(
    Table, StillExport,
    ::testing::Values(ExportCase{"drx", StillExportMode::Normal, true, {"P_1.drx"}},
                      ExportCase{"jpg", StillExportMode::Normal, true, {"P_1.drx", "P_1.jpg"}},
                      ExportCase{"dpx", StillExportMode::Normal, true, {"P_1.dpx", "P_1.drx"}},
                      ExportCase{"jpg", StillExportMode::ImageOnly, true, {"P_1.jpg"}},
                      ExportCase{"drx", StillExportMode::ImageOnly, true, {}},
                      ExportCase{"jpg", StillExportMode::NoFiles, true, {}},
                      ExportCase{"drx", StillExportMode::Fail, false, {}},
                      ExportCase{"png", StillExportMode::Normal, false, {}}),
    exportCaseName);

// The files are what their extensions promise: a JPEG, a DPX whose header and first pixel
// (the top-left one, our last row) are right, and the grade text.
TEST(StillExport, FilesHoldTheirFormats) {
    QTemporaryDir folder;
    Still still;
    still.grade = QStringLiteral("<Grade generator=\"x\"/>");
    Image frame(5, 2);
    float* topLeft = frame.pixel(0, 1);
    topLeft[0] = 1.0f;
    topLeft[2] = 0.5f;
    const QString base = folder.filePath(QStringLiteral("S"));
    ASSERT_TRUE(
        writeStillFiles(still, frame, base, QStringLiteral("jpg"), StillExportMode::Normal));
    ASSERT_TRUE(
        writeStillFiles(still, frame, base, QStringLiteral("dpx"), StillExportMode::Normal));

    EXPECT_TRUE(readFile(base + ".jpg").startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(readFile(base + ".drx"), still.grade.toUtf8());
    const QByteArray dpx = readFile(base + ".dpx");
    // A 2048-byte header, then one 32-bit word per pixel: 2048 + 5 × 2 × 4 = 2088.
    ASSERT_EQ(dpx.size(), 2048 + 5 * 2 * 4);
    EXPECT_TRUE(dpx.startsWith("SDPX"));
    EXPECT_EQ(bigEndian32(dpx, 772), 5u);      // pixels per line
    EXPECT_EQ(bigEndian32(dpx, 776), 2u);      // lines
    EXPECT_EQ(static_cast<int>(dpx[803]), 10); // bits per channel
    // Ten bits per channel, red highest: red 1.0 gives 1023 at bit 22, green 0 gives 0, and blue
    // 0.5 rounds to 512 at bit 2, which makes 0xFFC00800.
    EXPECT_EQ(bigEndian32(dpx, 2048), (1023u << 22) | (0u << 12) | (512u << 2));
}

TEST(StillImport, ReadsTheGradeOfADrxAndRefusesOtherFiles) {
    QTemporaryDir folder;
    Still still;
    still.grade = QStringLiteral("<Grade/>");
    const QString base = folder.filePath(QStringLiteral("S"));
    ASSERT_TRUE(
        writeStillFiles(still, Image(1, 1), base, QStringLiteral("drx"), StillExportMode::Normal));
    const std::optional<Still> imported = readStillFile(base + ".drx");
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->grade, still.grade);
    // The imported still's label is empty, and only its grade is taken from the file.
    EXPECT_TRUE(imported->label.isEmpty());
    EXPECT_FALSE(readStillFile(base + ".cube"));
    EXPECT_FALSE(readStillFile(folder.filePath(QStringLiteral("missing.drx"))));
}

} // namespace
} // namespace zv::sim
