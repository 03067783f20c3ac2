/*
 * Tests the request reader, which turns request text into TriggerSettings, either as a legacy
 * first line holding only the output path or as KEY=VALUE lines. Malformed numbers and NUL bytes
 * leave a refusal that names the source, line and key, while the lines after them are still read
 * so an id can be answered. Smaller checks pin down trimming, boolean words, the clamp choice,
 * which files may be read at all and the byte-exact match of a waiting request.
 */
#include "plugin/TriggerFile.h"

#include "ScratchFolder.h"
#include "plugin/TriggerFileInternal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zv {
namespace {

using test::ScratchFolder;

// "request" is the source name refusals quote; tests that check that name pass a path of their own
// instead.
TriggerSettings parsed(const std::string& content) {
    TriggerSettings s;
    parseTriggerContent(content, "request", s);
    return s;
}

// Compares every parsed field except rawContent and refusal, which tests check on their own where
// they matter.
void expectSame(const TriggerSettings& actual, const TriggerSettings& expected) {
    EXPECT_EQ(actual.found, expected.found);
    EXPECT_EQ(actual.requestId, expected.requestId);
    EXPECT_EQ(actual.requireHaldReady, expected.requireHaldReady);
    EXPECT_EQ(actual.outputPath, expected.outputPath);
    EXPECT_EQ(actual.lutSize, expected.lutSize);
    EXPECT_EQ(actual.haldLevel, expected.haldLevel);
    EXPECT_EQ(actual.lutQuality, expected.lutQuality);
    EXPECT_EQ(actual.lutTitle, expected.lutTitle);
    EXPECT_EQ(actual.lutDescription, expected.lutDescription);
    EXPECT_EQ(actual.decimalPrecision, expected.decimalPrecision);
    EXPECT_EQ(actual.clampOutput01, expected.clampOutput01);
}

// The baseline expectation: a found request with the given path and every other field at its
// default.
TriggerSettings withPath(std::string path) {
    TriggerSettings s;
    s.found = true;
    s.outputPath = std::move(path);
    return s;
}

// Lets a case state only the fields that differ from the baseline.
template <typename F> TriggerSettings withPath(std::string path, F&& change) {
    TriggerSettings s = withPath(std::move(path));
    change(s);
    return s;
}

// A first line without "=" is the whole request: it is trimmed and taken as the path, later key
// lines are ignored (quality stays at its default), a leading "#" is kept as part of the path, and
// a blank first line gives an empty path. Empty content still counts as found.
TEST(TriggerFile, LegacyFirstLineIsTheOutputPath) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"/Volumes/LUTs/a.cube", "/Volumes/LUTs/a.cube"},
        {"/Volumes/LUTs/a.cube\n", "/Volumes/LUTs/a.cube"},
        {"/Volumes/LUTs/a.cube\nLUT_QUALITY=17\n", "/Volumes/LUTs/a.cube"},
        {"  /tmp/a b.cube  \n", "/tmp/a b.cube"},
        {"/tmp/a.cube\r\n", "/tmp/a.cube"},
        {"# request\nOUTPUT_PATH=/x.cube\n", "# request"},
        {"   \nOUTPUT_PATH=/x.cube\n", ""},
    };
    for (const auto& [content, path] : cases) {
        SCOPED_TRACE(content);
        const TriggerSettings s = parsed(content);
        expectSame(s, withPath(path));
        // rawContent keeps the bytes as given, CR and NUL included.
        EXPECT_EQ(s.rawContent, content);
    }
}

// Key and value are trimmed and split at the first "=", so the title keeps "a=b". The lowercase
// output_path would have won as the later duplicate, so keys are matched by exact case. Blank, "#"
// and "="-less lines are skipped, and a last line without newline is read.
TEST(TriggerFile, KeyValueLines) {
    const std::pair<std::string, TriggerSettings> cases[] = {
        {"OUTPUT_PATH = /x.cube  \nLUT_TITLE=a=b\noutput_path=/y.cube\n",
         withPath("/x.cube", [](auto& s) { s.lutTitle = "a=b"; })},
        {"OUTPUT_PATH=/x.cube\r\nLUT_QUALITY=33\r\nLUT_DESCRIPTION=two words\r\n",
         withPath("/x.cube",
                  [](auto& s) {
                      s.lutQuality = 33;
                      s.lutDescription = "two words";
                  })},
        {"OUTPUT_PATH=/x\n\n# LUT_SIZE=9\nno equals here\n\tLUT_SIZE=5",
         withPath("/x", [](auto& s) { s.lutSize = 5; })},
        {"OUTPUT_PATH=/x\nOUTPUT_PATH=/y", withPath("/y")},
        {"LUT_QUALITY=17\nLUT_QUALITY=65", withPath("", [](auto& s) { s.lutQuality = 65; })},
        // The application's own request, plus the keys only the plug-in uses.
        {"OUTPUT_PATH=/out/Show_A-B_v1.cube\nLUT_QUALITY=65\nLUT_TITLE=Show\n"
         "LUT_DESCRIPTION=grade\nDECIMAL_PRECISION=6\nCLAMP_OUTPUT_01=false\n"
         "REQUEST_ID=0f8fad5b-d9cb-469f-a165-70867728950e\nREQUIRE_HALD_READY=yes\n"
         "HALD_LEVEL=12\nLUT_SIZE=64",
         withPath("/out/Show_A-B_v1.cube",
                  [](auto& s) {
                      s.lutQuality = 65;
                      s.lutTitle = "Show";
                      s.lutDescription = "grade";
                      s.decimalPrecision = 6;
                      // clampOutput01 is a number, not a bool: WordsAndNumbers shows an
                      // unrecognised word yields -1, so 0 here means an explicit "false".
                      s.clampOutput01 = 0;
                      s.requestId = "0f8fad5b-d9cb-469f-a165-70867728950e";
                      s.requireHaldReady = true;
                      s.haldLevel = 12;
                      s.lutSize = 64;
                  })},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(content);
        expectSame(parsed(content), expected);
    }
}

// HALD_LEVEL words map to 0 in any letter case. A number is read from its leading digits: trailing
// text and a fraction are dropped, a sign is accepted, the full int32 range fits, leading zeros do
// not overflow and leading whitespace, vertical tab included, is skipped. An unknown clamp word
// leaves the earlier value.
TEST(TriggerFile, WordsAndNumbers) {
    struct Case {
        std::string line;
        // A pointer to member lets one table of cases check several int32 fields.
        std::int32_t TriggerSettings::*field;
        std::int32_t value;
    };
    const Case cases[] = {
        {"HALD_LEVEL=Auto", &TriggerSettings::haldLevel, 0},
        {"HALD_LEVEL=NATIVE", &TriggerSettings::haldLevel, 0},
        {"HALD_LEVEL=AutoNative", &TriggerSettings::haldLevel, 0},
        {"HALD_LEVEL=8", &TriggerSettings::haldLevel, 8},
        {"CLAMP_OUTPUT_01=YES", &TriggerSettings::clampOutput01, 1},
        {"CLAMP_OUTPUT_01= off ", &TriggerSettings::clampOutput01, 0},
        {"CLAMP_OUTPUT_01=maybe", &TriggerSettings::clampOutput01, -1},
        {"CLAMP_OUTPUT_01=1\nCLAMP_OUTPUT_01=maybe", &TriggerSettings::clampOutput01, 1},
        {"LUT_QUALITY=33x", &TriggerSettings::lutQuality, 33},
        {"LUT_QUALITY=33.5", &TriggerSettings::lutQuality, 33},
        {"LUT_QUALITY=+17", &TriggerSettings::lutQuality, 17},
        {"LUT_QUALITY=-1", &TriggerSettings::lutQuality, -1},
        {"LUT_QUALITY=-2147483648", &TriggerSettings::lutQuality, -2147483648},
        {"LUT_SIZE=000000000000000033", &TriggerSettings::lutSize, 33},
        {"DECIMAL_PRECISION=\v12", &TriggerSettings::decimalPrecision, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed(c.line).*c.field, c.value);
    }
    // An unrecognised word leaves requireHaldReady false.
    EXPECT_TRUE(parsed("REQUIRE_HALD_READY=1").requireHaldReady);
    EXPECT_FALSE(parsed("REQUIRE_HALD_READY=sure").requireHaldReady);
}

// "33x" is read as 33 but a value that yields no number at all refuses the request: empty,
// starting with a letter or dot, only a sign, or beyond int32 (2147483648 is one past its
// maximum). Lines count from 1, blank CRLF lines included, and with two bad lines only the first
// is named.
TEST(TriggerFile, MalformedNumbersRefuseTheRequestNamingLineAndKey) {
    const std::pair<std::string, std::string> cases[] = {
        {"LUT_QUALITY=", "line 1: LUT_QUALITY"},
        {"LUT_QUALITY=x33", "LUT_QUALITY"},
        {"LUT_QUALITY=99999999999", "LUT_QUALITY"},
        {"LUT_SIZE=2147483648", "LUT_SIZE"},
        {"OUTPUT_PATH=/x\nHALD_LEVEL=eight", "line 2: HALD_LEVEL"},
        {"OUTPUT_PATH=/x\r\n\r\nDECIMAL_PRECISION=.5", "line 3: DECIMAL_PRECISION"},
        {"LUT_QUALITY=17\nLUT_QUALITY=-", "line 2: LUT_QUALITY"},
        {"DECIMAL_PRECISION=99999999999", "line 1: DECIMAL_PRECISION"},
        {"LUT_SIZE=x\nLUT_QUALITY=y", "line 1: LUT_SIZE"}, // the first reason is given
    };
    for (const auto& [content, fragment] : cases) {
        SCOPED_TRACE(content);
        TriggerSettings s;
        parseTriggerContent(content, "/tmp/r.tmp", s);
        // A refused request is still found, so it can be answered instead of ignored.
        EXPECT_TRUE(s.found);
        EXPECT_NE(s.refusal.find("/tmp/r.tmp"), std::string::npos) << s.refusal;
        EXPECT_NE(s.refusal.find(fragment), std::string::npos) << s.refusal;
        EXPECT_NE(s.refusal.find("request refused"), std::string::npos) << s.refusal;
    }
    // The lines after the bad one are still read, so a request with an id can be answered.
    const TriggerSettings s = parsed("DECIMAL_PRECISION=x\nREQUEST_ID=r1\nOUTPUT_PATH=/a.cube");
    EXPECT_FALSE(s.refusal.empty());
    EXPECT_EQ(s.requestId, "r1");
}

TEST(TriggerFile, ANulByteRefusesTheWholeRequestNamingLineAndKey) {
    using namespace std::string_literals;
    // A NUL refuses the request in either form, naming the line and key, or "the output path" in
    // the legacy form.
    const std::pair<std::string, std::string> cases[] = {
        {"OUTPUT_PATH=/a\0b.cube\nLUT_QUALITY=17"s, "line 1: OUTPUT_PATH"},
        {"REQUEST_ID=r1\nLUT_TITLE=x\0y\n"s, "line 2: LUT_TITLE"},
        {"/a\0b.cube"s, "line 1: the output path"},
    };
    for (const auto& [content, fragment] : cases) {
        SCOPED_TRACE(fragment);
        const TriggerSettings s = parsed(content);
        EXPECT_NE(s.refusal.find(fragment), std::string::npos) << s.refusal;
        // No part of the path survives, so a path cut at the NUL can never be written to.
        EXPECT_EQ(s.outputPath.find("/a"), std::string::npos); // no cut path is kept
    }
    EXPECT_EQ(parsed("REQUEST_ID=r1\nLUT_TITLE=x\0y\n"s).requestId, "r1"); // still answered by id
    EXPECT_TRUE(parsed("OUTPUT_PATH=/a.cube").refusal.empty());
}

// The cases fix the rule: leading spaces and tabs are stripped, but a leading CR or LF is kept,
// while trailing spaces, tabs, CR and LF all go.
TEST(TriggerFile, TrimAndBooleanWords) {
    const std::pair<std::string, std::string> trims[] = {
        {"  a b \t\r\n", "a b"}, {"\r\na", "\r\na"}, {"\t x \t", "x"}, {"", ""}, {" \n\r ", ""}};
    for (const auto& [in, out] : trims)
        EXPECT_EQ(trimString(in), out) << in;

    const std::pair<std::string, bool> words[] = {{"1", true},   {"true", true},   {" Yes\r", true},
                                                  {"ON", true},  {"0", false},     {"False", false},
                                                  {"no", false}, {"\toff ", false}};
    for (const auto& [word, value] : words) {
        // Starting out at the opposite value proves a successful parse writes it.
        bool out = !value;
        EXPECT_TRUE(parseBoolValue(word, out)) << word;
        EXPECT_EQ(out, value) << word;
    }
    // A failed parse returns false and leaves out as it was.
    for (const std::string word : {"", "y", "2", "truee", "o n"}) {
        bool out = true;
        EXPECT_FALSE(parseBoolValue(word, out)) << word;
        EXPECT_TRUE(out) << word;
    }
}

// A request value of 0 or 1 overrides the parameter; with neither request nor parameter the output
// is clamped.
TEST(TriggerFile, ClampFollowsRequestThenParameter) {
    TriggerSettings s;
    EXPECT_TRUE(shouldClampOutput01(s, std::nullopt));
    EXPECT_FALSE(shouldClampOutput01(s, false));
    s.clampOutput01 = 0;
    EXPECT_FALSE(shouldClampOutput01(s, true));
    s.clampOutput01 = 1;
    EXPECT_TRUE(shouldClampOutput01(s, false));
}

TEST(TriggerFile, ReadsTheRequestFileFromDisk) {
    ScratchFolder scratch;
    const std::string path = scratch.file("mireth_request.tmp");
    TriggerSettings s;
    s.outputPath = "stale";
    // A missing file resets every field, so a stale path from an earlier read cannot survive.
    parseTriggerFile(path, s);
    expectSame(s, TriggerSettings{});

    // 20 bytes for the first line and 14 for the second; the length argument keeps the NUL that
    // the literal would otherwise end at.
    const std::string bytes("OUTPUT_PATH=/x.cube\nLUT_TITLE=a\0b\n", 34);
    test::writeFile(path, bytes);
    parseTriggerFile(path, s);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.rawContent, bytes);
    EXPECT_NE(s.refusal.find("line 2: LUT_TITLE"), std::string::npos) << s.refusal;

    test::writeFile(path, "LUT_SIZE=big");
    parseTriggerFile(path, s);
    // When reading from disk the refusal names the file path itself, followed by the line.
    EXPECT_NE(s.refusal.find(path + ", line 1: LUT_SIZE"), std::string::npos) << s.refusal;
}

TEST(TriggerFile, UsesThePrivateTemporaryFolder) {
    ScratchFolder scratch;
    // The temporary folder is pointed at the scratch folder, where the request is found under its
    // fixed file name.
    test::TempFolderOverride tmp(scratch.path().string());
    test::writeFile(scratch.path() / "mireth_request.tmp", "OUTPUT_PATH=/a.cube");
    TriggerSettings s;
    std::string error;
    ASSERT_TRUE(parseTriggerFile(s, error)) << error;
    EXPECT_EQ(s.outputPath, "/a.cube");

    // A shared folder whose private subfolder is not a folder cannot be used.
    const auto shared = scratch.path() / "shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    test::writeFile(shared / ("zelovantis-" + std::to_string(::getuid())), "");
    test::TempFolderOverride sharedTmp(shared.string());
    EXPECT_FALSE(parseTriggerFile(s, error));
    EXPECT_NE(error.find("zelovantis-"), std::string::npos) << error;
}

// Only a regular file yields content; an empty one yields an empty string, which differs from no
// value.
TEST(TriggerFile, OnlyRegularFilesAreRead) {
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "dir");
    EXPECT_FALSE(readCaptureFile(scratch.file("dir")));
    EXPECT_FALSE(readCaptureFile(scratch.file("missing")));
    // A pipe with no writer would block a plain read forever.
    ASSERT_EQ(::mkfifo(scratch.file("pipe").c_str(), 0600), 0);
    // A FIFO is refused rather than opened.
    EXPECT_FALSE(readCaptureFile(scratch.file("pipe")));
    test::writeFile(scratch.path() / "empty", "");
    EXPECT_EQ(readCaptureFile(scratch.file("empty")), std::string());
}

// The file's bytes must equal the expected text exactly: an extra newline fails, and a missing
// file never matches, not even an empty expectation, so a removed request is not taken for an
// empty one.
TEST(TriggerFile, RequestMatchesOnlyTheSameBytes) {
    ScratchFolder scratch;
    const std::string path = scratch.file("mireth_request.tmp");
    test::writeFile(path, "");
    EXPECT_TRUE(captureRequestMatches(path, ""));
    test::writeFile(path, "OUTPUT_PATH=/a.cube");
    EXPECT_TRUE(captureRequestMatches(path, "OUTPUT_PATH=/a.cube"));
    EXPECT_FALSE(captureRequestMatches(path, "OUTPUT_PATH=/b.cube"));
    EXPECT_FALSE(captureRequestMatches(path, "OUTPUT_PATH=/a.cube\n"));
    std::filesystem::remove(path);
    EXPECT_FALSE(captureRequestMatches(path, "OUTPUT_PATH=/a.cube"));
    EXPECT_FALSE(captureRequestMatches(path, ""));
}

} // namespace
} // namespace zv
