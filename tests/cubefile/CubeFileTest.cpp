/*
 * Tests CubeFile, which turns .cube LUT text into a title, a size and size³ RGB entries, or into
 * an error naming the first problem as "name, line N: ..." or "name: ...". parse works on text
 * already in memory and uses the name only in messages; read loads a path first and reports a file
 * it cannot read.
 */
#include "testing/cubefile/CubeFile.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

// A 2-point cube with everything a written file may carry around its entries.
constexpr const char* kGood = "TITLE \"Warm grade\"\r\n"
                              "# a comment\n"
                              "DOMAIN_MIN 0 0 0\n"
                              "LUT_3D_SIZE 2\n"
                              "\n"
                              "0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
                              "0 0 1\n1 0 1\n0 1 1\n"
                              "  0.5 0.25 1e-3  \r\n";

// kGood mixes CRLF and LF endings and holds a comment, a blank line, a DOMAIN_MIN line and padded
// numbers, all of which parsing must get past. Entries run red fastest: at(r, g, b) is entry r +
// 2g + 4b, so at(1, 1, 1) is the eighth line.
TEST(CubeFile, ReadsTitleSizeAndEntriesRedFastest) {
    const CubeFile cube = CubeFile::parse(kGood, "good.cube");
    ASSERT_TRUE(cube.ok()) << cube.error;
    EXPECT_EQ(cube.title, "Warm grade");
    EXPECT_EQ(cube.size, 2);
    ASSERT_EQ(cube.entries.size(), 8u);
    EXPECT_EQ(cube.at(1, 0, 0), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(cube.at(0, 1, 1), (std::array<float, 3>{0, 1, 1}));
    EXPECT_EQ(cube.at(1, 1, 1), (std::array<float, 3>{0.5f, 0.25f, 1e-3f}));
}

// Line numbers count from 1 and include the LUT_3D_SIZE line. The entry count is checked after the
// last line, so that message has no line number: size 2 needs 2³ = 8 entries, and 1 or 9 are both
// refused.
TEST(CubeFile, NamesWhatIsWrong) {
    const std::string entries = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "bad.cube: no LUT_3D_SIZE"},
        {entries, "bad.cube, line 1: an entry before LUT_3D_SIZE"},
        {"LUT_3D_SIZE 1\n", "bad.cube, line 1: LUT_3D_SIZE must be a whole number from 2 to 1024"},
        {"LUT_3D_SIZE 2x\n", "bad.cube, line 1: LUT_3D_SIZE must be a whole number from 2 to 1024"},
        {"LUT_3D_SIZE 2\n0 0 0\n1,5 0 0\n", "bad.cube, line 3: not three numbers"},
        {"LUT_3D_SIZE 2\n0 0 0 0\n", "bad.cube, line 2: not three numbers"},
        {"LUT_3D_SIZE 2\n0 0\n", "bad.cube, line 2: not three numbers"},
        {"LUT_3D_SIZE 2\n0 0 0\n", "bad.cube: 1 entries where LUT_3D_SIZE 2 needs 8"},
        {"LUT_3D_SIZE 2\n" + entries + "0 0 0\n",
         "bad.cube: 9 entries where LUT_3D_SIZE 2 needs 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CubeFile::parse(c.text, "bad.cube").error, c.error) << c.text;
}

TEST(CubeFile, AMissingFileIsAnError) {
    const CubeFile cube = CubeFile::read("/nonexistent/folder/missing.cube");
    EXPECT_EQ(cube.error, "/nonexistent/folder/missing.cube: cannot be read");
}

} // namespace
} // namespace zv::test
