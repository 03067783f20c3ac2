/*
 * Checks normalizeLutOutputPath: blanks and tabs are trimmed from both ends, and ".cube" is
 * appended unless the last component already ends in all-lower or all-upper ".cube". A name that
 * is only ".cube" counts as having no extension, and an input that is empty or only blanks gives
 * an empty path.
 */
#include "plugin/LutOutputPath.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(LutOutputPath, TrimsBlanksAndTabsAndAppendsTheExtensionUnlessItIsExactlyCube) {
    const struct {
        const char* given;
        const char* written;
    } cases[] = {
        {"/luts/a.cube", "/luts/a.cube"},
        {"/luts/a.CUBE", "/luts/a.CUBE"},
        {"/luts/a", "/luts/a.cube"},
        {"/luts/a.Cube", "/luts/a.Cube.cube"},
        {"/luts/a.cube.txt", "/luts/a.cube.txt.cube"},
        {"relative", "relative.cube"},
        {".cube", ".cube.cube"}, // a leading dot starts no extension
        {"/luts/.cube", "/luts/.cube.cube"},
        {"/luts.cube/a", "/luts.cube/a.cube"}, // only the last component counts
        {" \t/luts/a b.cube\t ", "/luts/a b.cube"},
        {"  /luts/x  ", "/luts/x.cube"},
        {"", ""},
        {" \t ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeLutOutputPath(c.given), c.written) << "'" << c.given << "'";
}

} // namespace
} // namespace zv
