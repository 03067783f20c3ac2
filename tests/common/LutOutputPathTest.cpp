#include "common/LutOutputPath.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(LutOutputPath, TrimsLineBreaksBlanksAndTabsAndAppendsTheExtensionUnlessItIsExactlyCube) {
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
        {"\n/luts/a\r\n", "/luts/a.cube"},            // line breaks are blanks, trimmed at the ends
        {"/luts/my\nshow/a", "/luts/my show/a.cube"}, // and kept as blanks inside
        {"\r\n\t", ""},
    };
    for (const auto& c : cases) {
        const std::string written = normalizeLutOutputPath(c.given);
        EXPECT_EQ(written, c.written) << "'" << c.given << "'";
        if (!written.empty()) {
            EXPECT_EQ(normalizeLutOutputPath(written), written) << "a second pass changes nothing";
        }
    }
}

TEST(LutOutputPath, APlainFileNameStaysInsideItsFolder) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view name;
        bool plain;
    } cases[] = {
        {"Show_V001", true},
        {"...", true},
        {".hidden", true},
        {"a..b", true},
        {"Grade_<u>A</u>", false}, // "/" inside a tag is a separator all the same
        {"", false},
        {".", false},
        {"..", false},
        {"../OtherShow/Final", false},
        {"/elsewhere/absdrx", false},
        {"a/", false},
        {"..\\OtherShow\\Final", true}, // a backslash separates no folders here
        {"\\", true},
        {"a\0b"sv, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << "'" << c.name << "'";
}

} // namespace
} // namespace zv
