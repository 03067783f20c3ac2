#include "plugin/CubeWriter.h"

#include "EntryLineWays.h"
#include "FileCallStandIns.h"
#include "IdentityTable.h"
#include "OwnFileSystem.h"
#include "ScratchFolder.h"
#include "common/FileNameLength.h"
#include "plugin/CubeFilePublisher.h"
#include "plugin/CubeWriteError.h"

#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <locale>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

// glibc keeps the search path of a locale loaded through LOCPATH for good; that is not ours to
// free, so the leak checker of sanitizer builds is told to look away.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}

namespace zv {
namespace {

using test::FileLocks;
using test::identityTable;

namespace fs = std::filesystem;
using test::namesIn;
using test::readFile;
using test::ScratchFolder;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The entry lines: everything after "LUT_3D_SIZE N" and its empty line.
std::vector<std::string> entryLines(const std::string& text) {
    std::vector<std::string> lines = linesOf(text);
    const auto size = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("LUT_3D_SIZE ", 0) == 0;
    });
    return size == lines.end() ? std::vector<std::string>{}
                               : std::vector<std::string>(size + 2, lines.end());
}

// '9' in the pattern stands for any digit.
bool fitsPattern(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

bool hasUnnamedFiles(const fs::path& folder) {
    const int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

// The ways a file is published: unnamed until it is complete, or, on file systems without
// unnamed files or systems that hide /proc, under a temporary name of ours. The named road is
// taken here by hiding /proc, so every test on it also checks that the writer falls back there.
enum class Road { unnamed, named };

class CubeWriterRoad : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        if (GetParam() == Road::named)
            calls = test::hidingOpenFiles();
        else if (!hasUnnamedFiles(scratch.path()))
            GTEST_SKIP() << "this file system has no unnamed files";
    }
    // The file calls of this road, with changes.
    CubeFileCalls road(CubeFileCalls changed) const {
        changed.openFiles = calls.openFiles;
        return changed;
    }
    // CubeWriter::write of an untitled table through calls.
    bool write(const std::string& path, int size, const std::vector<float>& table, int precision,
               const std::function<bool()>& check, std::error_code& failure) const {
        return CubeWriter::write(path, "", "", size, table, precision, check, failure, calls);
    }
    bool write(const std::string& path, int size, const std::vector<float>& table, int precision,
               const std::function<bool()>& check = {}) const {
        std::error_code failure;
        return write(path, size, table, precision, check, failure);
    }
    ScratchFolder scratch;
    CubeFileCalls calls;
};

std::string roadName(const ::testing::TestParamInfo<Road>& info) {
    return info.param == Road::unnamed ? "Unnamed" : "Named";
}

INSTANTIATE_TEST_SUITE_P(Roads, CubeWriterRoad, ::testing::Values(Road::unnamed, Road::named),
                         roadName);

// The tests of the text the writer writes run once for each way of formatting.
class CubeWriterText : public test::EachEntryLineWay {};

TEST_P(CubeWriterText, WritesTheFormat) {
    ScratchFolder scratch;
    const std::string path = scratch.file("identity.cube");
    ASSERT_TRUE(CubeWriter::write(path, "Custom LUT", "", 2, identityTable(2), 1, nullptr));
    const std::string text = *readFile(path);
    ASSERT_EQ(text.back(), '\n');
    std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_TRUE(fitsPattern(lines[1], "# Created: 9999-99-99 99:99:99")) << lines[1];
    lines[1] = "# Created:";
    const std::vector<std::string> expected = {"TITLE \"Custom LUT\"",
                                               "# Created:",
                                               "# Generator: Mireth OpenFX Plugin by Orrin Labs",
                                               "",
                                               "LUT_3D_SIZE 2",
                                               "",
                                               "0.0 0.0 0.0",
                                               "1.0 0.0 0.0",
                                               "0.0 1.0 0.0",
                                               "1.0 1.0 0.0",
                                               "0.0 0.0 1.0",
                                               "1.0 0.0 1.0",
                                               "0.0 1.0 1.0",
                                               "1.0 1.0 1.0"};
    EXPECT_EQ(lines, expected);
}

TEST(CubeWriter, TitleAndDescriptionLines) {
    struct Case {
        std::string title, description;
        std::vector<std::string> head; // lines before "# Created: "
    };
    const Case cases[] = {
        {"", "", {}},
        {"Say \"hi\"\r\nnow", "", {"TITLE \"Say  hi   now\""}},
        {"", "one\ntwo", {"# one", "# two"}},
        {"", "one\ntwo\n", {"# one", "# two"}},
        {"", "one\n\ntwo", {"# one", "# ", "# two"}},
        {"", "one\r\ntwo", {"# one\r", "# two"}},
        {"T", "\xc3\xa9t\xc3\xa9", {"TITLE \"T\"", "# \xc3\xa9t\xc3\xa9"}},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + "|" + c.description);
        const std::string path = scratch.file("t.cube");
        ASSERT_TRUE(CubeWriter::write(path, c.title, c.description, 2, identityTable(2), 4, {}));
        const std::vector<std::string> lines = linesOf(*readFile(path));
        const auto created = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("# Created: ", 0) == 0;
        });
        ASSERT_NE(created, lines.end());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), created), c.head);
        EXPECT_EQ(*(created + 1), "# Generator: Mireth OpenFX Plugin by Orrin Labs");
    }
}

std::string writtenNumber(float value, int precision) {
    ScratchFolder scratch;
    std::vector<float> table(24, 0.0f);
    table[0] = value;
    const std::string path = scratch.file("n.cube");
    if (!CubeWriter::write(path, "", "", 2, table, precision, {}))
        return "(not written)";
    const std::string first = entryLines(*readFile(path)).at(0);
    return first.substr(0, first.find(' '));
}

TEST_P(CubeWriterText, FixedPointNumbers) {
    struct Case {
        float value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.5f, 10, "0.5000000000"},
        {-0.0123f, 4, "-0.0123"},
        {0.1f, 10, "0.1000000015"},
        {0.1f, 16, "0.1000000014901161"},
        {-0.0f, 4, "-0.0000"},
        {1.0f, 1, "1.0"},
        {0.25f, 1, "0.2"}, // an exact tie rounds to even, as the C library does
        {0.75f, 1, "0.8"},
        {1234567.0f, 2, "1234567.00"},
        {1e20f, 1, "100000002004087734272.0"},
        {-3.4028235e38f, 1, "-340282346638528859811704183484516925440.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenNumber(c.value, c.precision), c.text) << c.value << " at " << c.precision;
}

// Every number must be what the C library prints in the "C" locale, at every precision.
TEST_P(CubeWriterText, NumbersMatchTheCLibraryAtEveryPrecision) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<float> table;
    for (int i = 0; i < 8 * 8 * 8 * 3; ++i)
        table.push_back(i % 3 == 2 ? std::ldexp(unit(random), exponent(random)) : unit(random));
    ScratchFolder scratch;
    for (int precision = 1; precision <= 16; ++precision) {
        SCOPED_TRACE(precision);
        const std::string path = scratch.file("p.cube");
        ASSERT_TRUE(CubeWriter::write(path, "", "", 8, table, precision, {}));
        const std::vector<std::string> lines = entryLines(*readFile(path));
        ASSERT_EQ(lines.size(), 512u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            char expected[200];
            std::snprintf(expected, sizeof expected, "%.*f %.*f %.*f", precision,
                          static_cast<double>(table[3 * i]), precision,
                          static_cast<double>(table[3 * i + 1]), precision,
                          static_cast<double>(table[3 * i + 2]));
            ASSERT_EQ(lines[i], expected);
        }
    }
}

// A table large enough to be formatted in slices on several threads must come out exactly as
// one thread writes it: every line in its place, no seam lost or doubled.
TEST_P(CubeWriterText, LargeTablesAreTheSameText) {
    const int size = 48; // 110,592 entries: several slices, several threads
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
    std::vector<float> table(static_cast<std::size_t>(size) * size * size * 3);
    for (float& v : table)
        v = unit(random);
    // Wide numbers in the first slice and in one near the end: those slices need more room than
    // the others.
    table[1000] = 3.0e9f;
    table[table.size() - 100] = -7.5e6f;
    ScratchFolder scratch;
    for (const int precision : {3, 16}) {
        SCOPED_TRACE(precision);
        const std::string path = scratch.file("large.cube");
        ASSERT_TRUE(CubeWriter::write(path, "T", "", size, table, precision, {}));
        const std::string text = *readFile(path);
        std::string expected = "LUT_3D_SIZE 48\n\n";
        char line[200];
        for (std::size_t i = 0; i < table.size(); i += 3) {
            std::snprintf(line, sizeof line, "%.*f %.*f %.*f\n", precision,
                          static_cast<double>(table[i]), precision,
                          static_cast<double>(table[i + 1]), precision,
                          static_cast<double>(table[i + 2]));
            expected += line;
        }
        ASSERT_GT(text.size(), expected.size());
        EXPECT_TRUE(text.compare(text.size() - expected.size(), expected.size(), expected) == 0);
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"large.cube"});
    }
}

// Slices have room for the longest line the table's largest value can give: a table whose every
// number is as long as that (a sign, a carry into one more digit, the widest float) fills them
// exactly and must still come out whole.
TEST_P(CubeWriterText, TablesOfWidestNumbersAreWhole) {
    const int size = 40; // several slices on several threads
    const struct {
        float value;
        int precision;
    } cases[] = {{-9.96f, 1}, {-0.99999f, 4}, {-99.5f, 2}, {-3.4e38f, 16}, {-3.4e38f, 1}};
    ScratchFolder scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.precision));
        const std::vector<float> table(static_cast<std::size_t>(size) * size * size * 3, c.value);
        const std::string path = scratch.file("wide.cube");
        ASSERT_TRUE(CubeWriter::write(path, "", "", size, table, c.precision, {}));
        char number[64];
        std::snprintf(number, sizeof number, "%.*f", c.precision, static_cast<double>(c.value));
        const std::string line = std::string(number) + " " + number + " " + number;
        const std::vector<std::string> lines = entryLines(*readFile(path));
        ASSERT_EQ(lines.size(), table.size() / 3);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), static_cast<long>(lines.size()))
            << line;
    }
}

// The file system refuses to take more than half a megabyte (as when the disk fills up) half-way
// through a large table: the old file stays, no temporary file is left, and the writer says why.
TEST_P(CubeWriterRoad, FullDiskHalfWayKeepsTheOldFile) {
    const std::string target = scratch.file("lut.cube");
    test::writeFile(target, "old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1 << 19;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    for (const int size : {25, 64}) { // one thread, several threads
        std::error_code failure;
        EXPECT_FALSE(write(target, size, identityTable(size), 16, {}, failure)) << size;
        EXPECT_EQ(failure, std::errc::file_too_large) << size;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
}

// A file system that reports a write error only when the file is closed (as NFS may), or that
// lost the data while a signal interrupted the closing, which then said nothing: nothing is
// published, the old file stays, and the commit check is not asked.
TEST_P(CubeWriterRoad, ClosingThatFailsPublishesNothing) {
    const struct {
        const char* name;
        CubeFileCalls calls;
    } cases[] = {
        {"closing reports the error", test::closingFails(EIO)},
        {"closing interrupted", test::closingInterruptedOnLostData(EIO)},
    };
    const std::string target = scratch.file("lut.cube");
    test::writeFile(target, "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = road(c.calls);
        bool asked = false;
        std::error_code failure;
        EXPECT_FALSE(write(
            target, 2, identityTable(2), 1, [&] { return asked = true; }, failure));
        EXPECT_EQ(failure, std::errc::io_error) << failure.message();
        EXPECT_FALSE(asked);
        EXPECT_EQ(readFile(target), "old");
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
    }
}

// A write that does not publish leaves nothing of its own: no temporary file and none of the
// folders it made for the target (folders that were there stay). The writer says why, from the
// call that failed.
TEST_P(CubeWriterRoad, FailuresLeaveNothingAndSayWhy) {
    const int size = 48; // several slices: the refused value is found after the file was made
    std::vector<float> laterNan = identityTable(size);
    laterNan[laterNan.size() - 10] = std::nanf("");
    test::writeFile(scratch.path() / "a-file", "x");
    fs::create_directory(scratch.path() / "was-there");
    fs::create_directory(scratch.path() / "taken.cube");
    const struct {
        const char* name;
        std::string path;
        std::vector<float> table;
        bool commit;
        std::error_code reason;
    } cases[] = {
        {"a value not finite in a later slice", scratch.file("new/deeper/lut.cube"), laterNan, true,
         CubeWriteError::valueNotFinite},
        {"the same in a folder that was there", scratch.file("was-there/lut.cube"), laterNan, true,
         CubeWriteError::valueNotFinite},
        {"the commit check says no", scratch.file("new/deeper/lut.cube"), identityTable(size),
         false, CubeWriteError::commitRefused},
        {"a file where a folder must be", scratch.file("a-file/new/lut.cube"), identityTable(size),
         true, std::make_error_code(std::errc::not_a_directory)},
        {"a folder where the file must be", scratch.file("taken.cube"), identityTable(size), true,
         std::make_error_code(std::errc::is_a_directory)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code failure;
        EXPECT_FALSE(write(
            c.path, size, c.table, 4, [&] { return c.commit; }, failure));
        EXPECT_EQ(failure, c.reason.default_error_condition()) << failure.message();
        EXPECT_EQ(namesIn(scratch.path()),
                  (std::vector<std::string>{"a-file", "taken.cube", "was-there"}));
        EXPECT_TRUE(namesIn(scratch.path() / "was-there").empty());
    }
    std::error_code failure = std::make_error_code(std::errc::io_error);
    EXPECT_TRUE(write(scratch.file("new/lut.cube"), 2, identityTable(2), 4, {}, failure));
    EXPECT_FALSE(failure);
}

// Switches the whole process (C and C++) to a German locale, whose decimal separator is a comma,
// for the lifetime of the object.
class GermanLocale {
public:
    GermanLocale() {
#ifdef ZV_TEST_LOCALE_DIR
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            ::setenv("LOCPATH", ZV_TEST_LOCALE_DIR, 1);
#endif
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
            active_ = true;
        } catch (const std::runtime_error&) {
        }
    }
    ~GermanLocale() {
        std::locale::global(std::locale::classic());
    }
    bool active() const {
        return active_;
    }

private:
    bool active_ = false;
};

TEST_P(CubeWriterText, IgnoresTheProcessLocale) {
    GermanLocale german;
    if (!german.active()) {
#ifdef ZV_TEST_LOCALE_DIR
        FAIL() << "the German locale built at " << ZV_TEST_LOCALE_DIR << " cannot be used";
#else
        GTEST_SKIP() << "no German locale on this machine";
#endif
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");

    EXPECT_EQ(writtenNumber(0.5f, 10), "0.5000000000");
    EXPECT_EQ(writtenNumber(1234567.0f, 2), "1234567.00");
    EXPECT_EQ(writtenNumber(-0.0f, 4), "-0.0000");
    ScratchFolder scratch;
    ASSERT_TRUE(CubeWriter::write(scratch.file("g.cube"), "", "", 17, identityTable(17), 6, {}));
    EXPECT_NE(readFile(scratch.file("g.cube"))->find("LUT_3D_SIZE 17\n"), std::string::npos);
}

TEST_P(CubeWriterText, RefusesBadInputWithoutLeavingFiles) {
    std::vector<float> withNan = identityTable(3);
    withNan[40] = std::nanf("");
    std::vector<float> withInf = identityTable(3);
    withInf[7] = INFINITY;
    std::vector<float> lastInf = identityTable(3);
    lastInf.back() = -INFINITY;
    std::vector<float> short3 = identityTable(3);
    short3.pop_back();
    struct Case {
        const char* name;
        bool emptyPath;
        int size;
        std::vector<float> table;
        int precision;
        CubeWriteError reason;
    };
    constexpr auto refused = CubeWriteError::tableRefused;
    constexpr auto notFinite = CubeWriteError::valueNotFinite;
    const Case cases[] = {
        {"precision 0", false, 3, identityTable(3), 0, refused},
        {"precision 17", false, 3, identityTable(3), 17, refused},
        {"size 1", false, 1, {0.0f, 0.0f, 0.0f}, 4, refused},
        {"empty path", true, 3, identityTable(3), 4, refused},
        {"one value short", false, 3, short3, 4, refused},
        {"NaN", false, 3, withNan, 4, notFinite},
        {"infinity", false, 3, withInf, 4, notFinite},
        {"infinity as the last value", false, 3, lastInf, 4, notFinite},
        {"size whose cube overflows", false, 1 << 30, identityTable(3), 4, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::error_code failure;
        EXPECT_FALSE(CubeWriter::write(c.emptyPath ? "" : scratch.file("x.cube"), "t", "d", c.size,
                                       c.table, c.precision, {}, failure));
        EXPECT_EQ(failure, make_error_code(c.reason)) << failure.message();
        EXPECT_TRUE(namesIn(scratch.path()).empty());
    }
    ScratchFolder scratch;
    EXPECT_TRUE(CubeWriter::write(scratch.file("p1.cube"), "", "", 3, identityTable(3), 1, {}));
    EXPECT_TRUE(CubeWriter::write(scratch.file("p16.cube"), "", "", 3, identityTable(3), 16, {}));
}

TEST(CubeWriter, FoldersAndFailingTargets) {
    ScratchFolder scratch;
    const std::string nested = scratch.file("a/b/c/lut.cube");
    EXPECT_TRUE(CubeWriter::write(nested, "", "", 2, identityTable(2), 4, {}));
    EXPECT_TRUE(fs::is_regular_file(nested));

    test::writeFile(scratch.path() / "file", "x");
    EXPECT_FALSE(
        CubeWriter::write(scratch.file("file/lut.cube"), "", "", 2, identityTable(2), 4, {}));

    fs::create_directory(scratch.path() / "dir.cube");
    EXPECT_FALSE(CubeWriter::write(scratch.file("dir.cube"), "", "", 2, identityTable(2), 4, {}));
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"a", "dir.cube", "file"}));
}

// The text of the unnamed file this process holds open in folder (the system shows it as
// "<folder>/#<inode> (deleted)"); nothing when there is none.
std::optional<std::string> unnamedFileText(const fs::path& folder) {
    const std::string prefix = folder.string() + "/#";
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path shown = fs::read_symlink(entry.path(), ec);
        if (!ec && shown.string().rfind(prefix, 0) == 0)
            return readFile(entry.path());
    }
    return std::nullopt;
}

// The commit check runs on the complete text. Where the file system has unnamed files, that file
// has no name yet, so a process killed during the check leaves nothing behind.
TEST_P(CubeWriterRoad, CommitCheckSeesTheCompleteFileAndCanCancel) {
    const bool unnamed = GetParam() == Road::unnamed;
    const std::string target = scratch.file("lut.cube");
    test::writeFile(target, "old");
    std::string seen;
    const auto check = [&](bool answer) {
        return [&, answer] {
            EXPECT_EQ(readFile(target), "old");
            const std::vector<std::string> names = namesIn(scratch.path());
            if (unnamed) {
                EXPECT_EQ(names, std::vector<std::string>{"lut.cube"});
                seen = unnamedFileText(scratch.path()).value_or("");
            } else {
                EXPECT_EQ(names.size(), 2u);
                for (const auto& name : names) {
                    if (name.rfind(".zelovantis-", 0) == 0)
                        seen = *readFile(scratch.path() / name);
                }
            }
            return answer;
        };
    };
    EXPECT_FALSE(write(target, 2, identityTable(2), 1, check(false)));
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
    EXPECT_NE(seen.find("1.0 1.0 1.0\n"), std::string::npos);

    seen.clear();
    EXPECT_TRUE(write(target, 2, identityTable(2), 1, check(true)));
    EXPECT_EQ(readFile(target), seen);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});

    // The same when there is no old file to replace.
    fs::remove(target);
    seen.clear();
    EXPECT_TRUE(write(target, 2, identityTable(2), 1, [&] {
        const std::vector<std::string> names = namesIn(scratch.path());
        EXPECT_EQ(names.size(), unnamed ? 0u : 1u);
        return true;
    }));
    EXPECT_NE(readFile(target).value_or("").find("1.0 1.0 1.0\n"), std::string::npos);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
}

// Opens path and marks it as in use, as a live writer of this or another process does; -1 when
// that fails.
int holdAsWriter(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sets the time path was last changed to `by` before now.
void makeOlder(const fs::path& path, std::chrono::seconds by) {
    const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - by);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Temporary files of ours go at the next write into the folder once they have not changed for a
// minute and no writer marks them; where marks fail (ENOLCK) or every lock is refused, once they
// have not changed for an hour. Where another machine's marks cannot be seen (its lock taken but
// shown to it alone), a minute of no change is what tells its live file from a killed write's.
// Files dated in the future are as far from being written now as files that old. Files a writer
// holds, and everything not ours, stay.
TEST(CubeWriter, RemovesOurTemporaryFilesThatNoLiveWriterHolds) {
    using std::chrono::minutes;
    using std::chrono::seconds;
    const seconds unchanged = CubeFilePublisher::kUnchangedAge + seconds(5);
    const seconds stale = CubeFilePublisher::kStaleAge + minutes(10);
    struct Planted {
        std::string name;
        seconds age;
        bool held;
        // Removed where marks are seen, unseen, failing, refused.
        std::array<bool, 4> removed;
    };
    const std::vector<Planted> files = {
        {".zelovantis-1.tmp", stale, false, {true, true, true, true}},
        {".zelovantis-18446744073709551615.tmp",
         minutes(60 * 24 * 365),
         false,
         {true, true, true, true}},
        {".zelovantis-2.tmp", unchanged, false, {true, true, false, false}},
        {".zelovantis-3.tmp", seconds(0), false, {false, false, false, false}},
        {".zelovantis-4.tmp", seconds(40), false, {false, false, false, false}},
        {".zelovantis-12.tmp", seconds(0), true, {false, false, false, false}},
        {".zelovantis-13.tmp", unchanged, true, {false, true, false, false}},
        {".zelovantis-14.tmp", stale, true, {false, true, true, true}},
        {".zelovantis-15.tmp", -stale, false, {true, true, true, true}},
        {".zelovantis-16.tmp", -unchanged, false, {true, true, false, false}},
        {".zelovantis-17.tmp", -seconds(40), false, {false, false, false, false}},
        {".zelovantis-4.tmp.part", stale, false, {}},
        {".zelovantis-.tmp", stale, false, {}},
        {".zelovantis-5x.tmp", stale, false, {}},
        {".zelovantis--6.tmp", stale, false, {}},
        {"zelovantis-7.tmp", stale, false, {}},
        {".zelovantis-8.TMP", stale, false, {}},
        {"old.cube", stale, false, {}},
    };
    for (const FileLocks locks :
         {FileLocks::seen, FileLocks::unseen, FileLocks::failing, FileLocks::refused}) {
        const auto way = static_cast<std::size_t>(locks);
        SCOPED_TRACE("marks " + std::to_string(way));
        ScratchFolder scratch;
        const fs::path& folder = scratch.path();
        std::vector<int> held;
        for (const Planted& file : files) {
            test::writeFile(folder / file.name, "left " + file.name);
            makeOlder(folder / file.name, file.age);
            if (file.held) {
                held.push_back(holdAsWriter(folder / file.name));
                ASSERT_GE(held.back(), 0) << "cannot mark " << file.name;
            }
        }
        std::vector<std::string> kept = {"lut.cube"};
        // Of our pattern but not a file of ours: a folder, a link, another user's file.
        fs::create_directory(folder / ".zelovantis-9.tmp");
        kept.push_back(".zelovantis-9.tmp");
        fs::create_symlink("old.cube", folder / ".zelovantis-10.tmp");
        kept.push_back(".zelovantis-10.tmp");
        if (::geteuid() == 0) {
            test::writeFile(folder / ".zelovantis-11.tmp", "another user's");
            makeOlder(folder / ".zelovantis-11.tmp", stale);
            ASSERT_EQ(::chown((folder / ".zelovantis-11.tmp").c_str(), 65534, 65534), 0);
            kept.push_back(".zelovantis-11.tmp");
        }
        for (const Planted& file : files) {
            if (!file.removed[way])
                kept.push_back(file.name);
        }
        std::sort(kept.begin(), kept.end());

        // On the named road, which file systems that refuse locks take.
        std::error_code failure;
        ASSERT_TRUE(CubeWriter::write((folder / "lut.cube").string(), "", "", 2, identityTable(2),
                                      2, {}, failure,
                                      test::hidingOpenFiles(test::withLocks(locks))))
            << failure.message();
        EXPECT_EQ(namesIn(folder), kept);
        for (const Planted& file : files) {
            if (!file.removed[way]) {
                EXPECT_EQ(readFile(folder / file.name), "left " + file.name);
            }
        }
        for (const int fd : held)
            ::close(fd);
    }
}

// A leftover that its writer publishes while a sweep looks at it, and whose name another writer
// takes at once, is not removed: the sweep removes a name only while it is still the file it
// looked at. Both the full-disk sweep and the one after the file is made.
TEST(CubeWriter, ALeftoverRenamedWhileASweepLooksKeepsTheFileThatTookItsName) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full file system" : "room enough");
        ScratchFolder scratch;
        const fs::path leftover = scratch.path() / ".zelovantis-1.tmp";
        test::writeFile(leftover, "published since");
        makeOlder(leftover, CubeFilePublisher::kStaleAge + std::chrono::minutes(10));
        struct stat planted {};
        ASSERT_EQ(::stat(leftover.c_str(), &planted), 0);
        CubeFileCalls calls = test::hidingOpenFiles();
        bool filled = full;
        calls.open = [&](const char* path, int flags, mode_t mode) {
            if ((flags & O_CREAT) != 0 && std::exchange(filled, false)) {
                errno = ENOSPC;
                return -1;
            }
            return ::open(path, flags, mode);
        };
        bool swapped = false;
        calls.lock = [&](int fd, short kind) {
            struct stat looked {};
            if (kind == F_RDLCK && ::fstat(fd, &looked) == 0 && looked.st_ino == planted.st_ino &&
                !std::exchange(swapped, true)) {
                fs::rename(leftover, scratch.path() / "published.cube");
                test::writeFile(leftover, "another writer's");
            }
            return CubeFileCalls::system().lock(fd, kind);
        };
        std::error_code failure;
        ASSERT_TRUE(CubeWriter::write(scratch.file("lut.cube"), "", "", 2, identityTable(2), 2, {},
                                      failure, calls))
            << failure.message();
        EXPECT_TRUE(swapped);
        EXPECT_EQ(readFile(leftover), "another writer's");
        EXPECT_EQ(readFile(scratch.path() / "published.cube"), "published since");
    }
}

// A host killed while a .cube file is being written leaves no temporary file behind where the
// file has no name until it is complete; where it has one (no unnamed files, or /proc hidden), the
// next write into the folder a minute later removes it.
TEST_P(CubeWriterRoad, AWriteKilledBeforeItIsPublishedLeavesNoFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        CubeFilePublisher file(calls);
        if (file.create(scratch.path() / "lut.cube") && file.append("half a table"))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not create the file";
    const std::vector<std::string> left = namesIn(scratch.path());
    ASSERT_EQ(left.size(), GetParam() == Road::unnamed ? 0u : 1u);
    // Not an hour: a minute without change.
    for (const std::string& name : left)
        makeOlder(scratch.path() / name, CubeFilePublisher::kUnchangedAge);
    ASSERT_TRUE(write(scratch.file("lut.cube"), 2, identityTable(2), 2, {}));
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
}

// Names taken by a live writer are skipped, and its files left alone: another writer takes each
// of the first names this write is about to create, just before it does.
TEST(CubeWriter, TakenTemporaryNamesAreSkippedAndKept) {
    ScratchFolder scratch;
    std::vector<std::string> taken;
    std::vector<int> held;
    CubeFileCalls calls = test::hidingOpenFiles(); // a named file, whatever the file system
    calls.open = [&](const char* path, int flags, mode_t mode) {
        if ((flags & O_CREAT) != 0 && taken.size() < 3) {
            taken.push_back(path);
            test::writeFile(path, "someone else's");
            held.push_back(holdAsWriter(path));
        }
        return ::open(path, flags, mode);
    };
    std::error_code failure;
    EXPECT_TRUE(CubeWriter::write(scratch.file("lut.cube"), "", "", 2, identityTable(2), 2, {},
                                  failure, calls))
        << failure.message();
    ASSERT_EQ(taken.size(), 3u);
    for (const auto& path : taken)
        EXPECT_EQ(readFile(path), "someone else's");
    EXPECT_EQ(namesIn(scratch.path()).size(), 4u);
    for (const int fd : held) {
        EXPECT_GE(fd, 0);
        ::close(fd);
    }
}

// Writers of named files in one folder, on several threads, never remove each other's files,
// however their sweeps and creations meet.
TEST_P(CubeWriterRoad, ConcurrentWritersNeverRemoveEachOthersFiles) {
    constexpr int kWriters = 8;
    constexpr int kWrites = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string target = scratch.file("lut" + std::to_string(w % 4) + ".cube");
            for (int i = 0; i < kWrites; ++i) {
                std::error_code failure;
                if (!write(target, 9, identityTable(9), 8, {}, failure))
                    ADD_FAILURE() << "writer " << w << ": " << failure.message();
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(namesIn(scratch.path()),
              (std::vector<std::string>{"lut0.cube", "lut1.cube", "lut2.cube", "lut3.cube"}));
}

// A reader polling the target while it is rewritten must always find one whole table.
TEST_P(CubeWriterRoad, ReplacingIsAtomicForReaders) {
    const std::string target = scratch.file("lut.cube");
    std::vector<float> other = identityTable(9);
    for (float& v : other)
        v = 1.0f - v;
    ASSERT_TRUE(write(target, 9, identityTable(9), 8, {}));
    const std::vector<std::string> first = entryLines(*readFile(target));
    ASSERT_TRUE(write(target, 9, other, 8, {}));
    const std::vector<std::string> second = entryLines(*readFile(target));

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const auto text = readFile(target);
            ASSERT_TRUE(text);
            const std::vector<std::string> lines = entryLines(*text);
            if (lines != first && lines != second)
                ++torn;
            ++reads;
        }
    });
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(write(target, 9, i % 2 ? other : identityTable(9), 8, {}));
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
}

// Writers on two machines sharing a folder on a network file system (no unnamed files there):
// each sees its own marks only, or one has marks that fail (ENOLCK) and the other's sweep sees
// none of its. Their sweeps never remove each other's live files.
TEST(CubeWriter, WritersThatCannotSeeEachOthersMarksKeepTheirFiles) {
    const struct {
        const char* name;
        std::array<FileLocks, 2> locks;
    } cases[] = {
        {"marks seen by their own machine only", {FileLocks::unseen, FileLocks::unseen}},
        {"marks failing on one machine", {FileLocks::failing, FileLocks::seen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        constexpr int kWrites = 150;
        std::atomic<int> failed{0};
        std::vector<std::thread> machines;
        for (std::size_t m = 0; m < c.locks.size(); ++m) {
            machines.emplace_back([&, m] {
                const CubeFileCalls calls = test::hidingOpenFiles(test::withLocks(c.locks[m]));
                const std::string target = scratch.file("lut" + std::to_string(m) + ".cube");
                for (int i = 0; i < kWrites; ++i) {
                    std::error_code failure;
                    if (!CubeWriter::write(target, "", "", 17, identityTable(17), 10, {}, failure,
                                           calls) &&
                        failed++ == 0)
                        ADD_FAILURE() << "machine " << m << ": " << failure.message();
                }
            });
        }
        for (std::thread& machine : machines)
            machine.join();
        EXPECT_EQ(failed.load(), 0) << "of " << 2 * kWrites << " writes";
        EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"lut0.cube", "lut1.cube"}));
    }
}

// A soak, not the guard (AFolderRemovedByAWriteThatGaveUpIsMadeAgain below is, step by step): it
// meets the race only in some runs. Eight writes into one folder that none of them found, half
// of them called off by their commit check: a write that gives up removes the folders it made,
// even while another is about to put its file there. That one makes them again and publishes.
TEST_P(CubeWriterRoad, SoakWritesIntoNewFoldersOthersGiveUpOnAllPublish) {
    constexpr int kWriters = 8;
    constexpr int kRounds = 60;
    const auto folderOf = [&](int round) {
        return scratch.path() / ("new-" + std::to_string(round)) / "deeper";
    };
    std::atomic<int> failed{0};
    // Each round's writes start together.
    std::barrier start(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const bool commits = w % 2 == 0;
            const std::string name = "lut" + std::to_string(w) + ".cube";
            for (int round = 0; round < kRounds; ++round) {
                std::error_code failure;
                start.arrive_and_wait();
                const bool written = write((folderOf(round) / name).string(), 2, identityTable(2),
                                           4, [&] { return commits; }, failure);
                if (written != commits && failed++ == 0)
                    ADD_FAILURE() << "round " << round << ", writer " << w << ": "
                                  << failure.message();
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failed.load(), 0) << "of " << kWriters * kRounds << " writes";
    for (int round = 0; round < kRounds; ++round)
        EXPECT_EQ(namesIn(folderOf(round)),
                  (std::vector<std::string>{"lut0.cube", "lut2.cube", "lut4.cube", "lut6.cube"}))
            << "round " << round;
}

// The same, step by step: a write that made the folders gives up while another, whose file has no
// name in them yet, is in its commit check.
TEST_P(CubeWriterRoad, AFolderRemovedByAWriteThatGaveUpIsMadeAgain) {
    const fs::path folder = scratch.path() / "new" / "deeper";
    std::latch checking(1);
    std::latch go(1);
    std::latch gaveUp(1);
    std::thread givingUp([&] {
        EXPECT_FALSE(write((folder / "refused.cube").string(), 2, identityTable(2), 4, [&] {
            checking.count_down();
            go.wait();
            return false;
        }));
        gaveUp.count_down();
    });
    checking.wait();
    std::error_code failure;
    EXPECT_TRUE(write((folder / "lut.cube").string(), 2, identityTable(2), 4,
                      [&] {
                          go.count_down();
                          gaveUp.wait();
                          return true;
                      },
                      failure))
        << failure.message();
    givingUp.join();
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"lut.cube"});
}

// A file gone from its folder when it is to be given its name: a write from another machine,
// whose marks this one cannot see, took it for a leftover after it had waited over a minute, or
// its folder was removed. It is written once more; when that one goes the same way, the writer
// says what happened. (An unnamed file is beyond a sweep, and its folders are made again.)
TEST_P(CubeWriterRoad, AFileRemovedBeforeItIsPublishedIsWrittenAgain) {
    const struct {
        const char* name;
        bool sweep; // else the folder is removed
        int removals;
    } cases[] = {
        {"swept by another machine's write", true, 1},
        {"swept on each of two writes", true, 2},
        {"its folder removed", false, 1},
        {"its folder removed on each of two writes", false, 2},
    };
    calls = road(test::withLocks(FileLocks::unseen));
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch.path() / ("new-" + std::to_string(index++));
        const fs::path target = folder / "lut.cube";
        int removals = 0;
        const auto removeOurFile = [&] {
            if (removals++ == c.removals)
                return true;
            if (!c.sweep) {
                fs::remove_all(folder);
                return true;
            }
            // This write has waited over a minute; the other machine's sweep comes.
            for (const std::string& name : namesIn(folder))
                makeOlder(folder / name,
                          CubeFilePublisher::kUnchangedAge + std::chrono::minutes(1));
            std::error_code failure;
            EXPECT_TRUE(CubeWriter::write((folder / "other.cube").string(), "", "", 2,
                                          identityTable(2), 4, {}, failure, calls))
                << failure.message();
            return true;
        };
        const bool published = GetParam() == Road::unnamed || c.removals == 1;
        std::error_code failure;
        EXPECT_EQ(write(target.string(), 2, identityTable(2), 4, removeOurFile, failure),
                  published);
        if (published) {
            EXPECT_FALSE(failure) << failure.message();
            EXPECT_NE(readFile(target).value_or("").find("1.0000 1.0000 1.0000\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(failure, CubeWriteError::unfinishedFileRemoved) << failure.message();
        }
        std::vector<std::string> names;
        if (published)
            names.push_back("lut.cube");
        if (c.sweep)
            names.push_back("other.cube");
        EXPECT_EQ(fs::exists(folder) ? namesIn(folder) : std::vector<std::string>{}, names);
    }
}

// Leftovers that took the last free files (inodes) of their file system go before the write
// gives up: it removes them and makes its file once more. So it does where every lock is refused
// (no lock tells a killed write's file from a live one's there: they go by age, and one changed
// within the hour stays), and where the target's folder is new and cannot be made (they lie in
// the folder it was to be made in, not in one this write has just made). A leftover that a live
// writer marks stays wherever marks are seen, even when every one is marked: the write then
// fails for want of room, and its files stay theirs.
TEST_P(CubeWriterRoad, LeftoversThatFillTheFileSystemAreRemovedFirst) {
    enum class Marked { ends, all };
    const struct {
        const char* name;
        FileLocks locks;
        const char* target; // within the file system
        int free;           // files the leftovers leave free
        Marked marked;      // which leftovers live writers mark
        bool someRecent;    // every other leftover was changed half an hour ago
    } cases[] = {
        {"marks seen", FileLocks::seen, "lut.cube", 0, Marked::ends, false},
        {"every lock refused", FileLocks::refused, "lut.cube", 0, Marked::ends, false},
        {"marks seen, a new folder", FileLocks::seen, "new/deeper/lut.cube", 0, Marked::ends,
         false},
        {"every lock refused, a new folder", FileLocks::refused, "new/deeper/lut.cube", 0,
         Marked::ends, false},
        {"marks seen, a new folder of which only the first can be made", FileLocks::seen,
         "new/deeper/lut.cube", 1, Marked::ends, false},
        {"marks seen, every leftover marked", FileLocks::seen, "lut.cube", 0, Marked::all, false},
        {"every lock refused, some changed within the hour", FileLocks::refused, "lut.cube", 0,
         Marked::ends, true},
    };
    const fs::path mounted = scratch.path() / "mounted";
    fs::create_directory(mounted);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = road(test::withLocks(c.locks));
        const bool marksSeen = c.locks == FileLocks::seen;
        const bool written = !(marksSeen && c.marked == Marked::all);
        const auto said =
            test::inOwnFileSystem(mounted, "nr_inodes=16,size=1m", [&]() -> std::string {
                const auto timesAgo = [](std::chrono::minutes ago) {
                    const auto when = std::chrono::system_clock::to_time_t(
                        std::chrono::system_clock::now() - ago);
                    return std::array<timespec, 2>{{{when, 0}, {when, 0}}};
                };
                const auto old = timesAgo(CubeFilePublisher::kStaleAge + std::chrono::minutes(10));
                const auto recent = timesAgo(std::chrono::minutes(30));
                const auto leftoverName = [](int n) {
                    return ".zelovantis-" + std::to_string(n) + ".tmp";
                };
                int planted = 0;
                for (;; ++planted) {
                    const std::string leftover = (mounted / leftoverName(planted)).string();
                    const int fd =
                        ::open(leftover.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                    if (fd < 0 && errno == ENOSPC)
                        break;
                    const bool isRecent = c.someRecent && planted % 2 == 1;
                    if (fd < 0 || ::futimens(fd, (isRecent ? recent : old).data()) != 0)
                        return "cannot leave " + leftover + ": " + std::strerror(errno);
                    ::close(fd);
                }
                // The last ones made give their files back.
                for (int n = 0; n < c.free; ++n)
                    ::unlink((mounted / leftoverName(--planted)).c_str());
                if (planted < 4)
                    return "too few leftovers left";
                // Writers on a stopped machine (or stopped hosts) mark some of them still: the
                // first and the last made, so that one is looked at before the others, in
                // whichever order the folder lists them; or all.
                std::vector<std::string> expected;
                std::vector<int> held;
                for (int n = 0; n < planted; ++n) {
                    const bool marked = c.marked == Marked::all || n == 0 || n == planted - 1;
                    const std::string name = leftoverName(n);
                    if (marked) {
                        held.push_back(holdAsWriter(mounted / name));
                        if (held.back() < 0)
                            return "cannot mark " + name;
                    }
                    if (!written || (marked && marksSeen) || (c.someRecent && n % 2 == 1))
                        expected.push_back(name);
                }
                std::error_code failure;
                if (write((mounted / c.target).string(), 2, identityTable(2), 4, {}, failure) !=
                    written)
                    return std::string(written ? "not written: " : "written") + failure.message();
                if (!written && failure != std::errc::no_space_on_device)
                    return "failed otherwise: " + failure.message();
                for (const int fd : held)
                    ::close(fd);
                if (written) {
                    for (fs::path at = c.target; !at.empty(); at = at.parent_path())
                        expected.push_back(at.string());
                }
                std::vector<std::string> left;
                for (const auto& entry : fs::recursive_directory_iterator(mounted))
                    left.push_back(fs::relative(entry.path(), mounted).string());
                std::sort(left.begin(), left.end());
                std::sort(expected.begin(), expected.end());
                if (left == expected)
                    return "";
                std::string told = "left:";
                for (const std::string& name : left)
                    told += " " + name;
                return told;
            });
        if (!said)
            GTEST_SKIP() << "no file system of a test's own here (user namespaces)";
        EXPECT_EQ(*said, "");
    }
}

// The first call of a kind interrupted by a signal (network file systems let signals interrupt
// calls that local ones finish), as the system answers: nothing done, or for closing, the file
// let go without a word from the file system.
CubeFileCalls interruptedOnce(const std::string& call, CubeFileCalls calls) {
    const auto once = [](auto& real) {
        real = [real, interrupted = false](auto... arguments) mutable {
            if (std::exchange(interrupted, true))
                return real(arguments...);
            errno = EINTR;
            return -1;
        };
    };
    if (call == "open")
        once(calls.open);
    else if (call == "makeFolder")
        once(calls.makeFolder);
    else if (call == "lock")
        once(calls.lock);
    else if (call == "lookAtNewFile")
        once(calls.lookAtNewFile);
    else if (call == "rename")
        once(calls.rename);
    else if (call == "link")
        once(calls.link);
    else if (call == "close")
        calls.close = [interrupted = false](int fd) mutable {
            const int closed = ::close(fd);
            if (std::exchange(interrupted, true))
                return closed;
            errno = EINTR;
            return -1;
        };
    else
        ADD_FAILURE() << "no call " << call;
    return calls;
}

// An interrupted call is made again: the write goes on, into a new folder and over an old file.
TEST_P(CubeWriterRoad, InterruptedCallsAreMadeAgain) {
    for (const char* call :
         {"open", "makeFolder", "lock", "lookAtNewFile", "close", "rename", "link"}) {
        SCOPED_TRACE(call);
        const fs::path folder = scratch.path() / call;
        for (const char* over : {"into a new folder", "over the old file"}) {
            SCOPED_TRACE(over);
            const CubeFileCalls interrupted = road(interruptedOnce(call, {}));
            std::error_code failure;
            EXPECT_TRUE(CubeWriter::write((folder / "lut.cube").string(), "", "", 2,
                                          identityTable(2), 4, {}, failure, interrupted))
                << failure.message();
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"lut.cube"});
        }
    }
}

// A file system that refuses every lock, as if another held it: the writer's files go unmarked,
// as where marking fails, and every write publishes and leaves nothing else behind.
TEST(CubeWriter, AFileSystemThatRefusesEveryLockStillPublishes) {
    for (const int refusal : {EACCES, EAGAIN}) {
        SCOPED_TRACE(refusal);
        ScratchFolder scratch;
        CubeFileCalls calls = test::hidingOpenFiles();
        calls.lock = [refusal](int, short) {
            errno = refusal;
            return -1;
        };
        for (int i = 0; i < 3; ++i) {
            std::error_code failure;
            EXPECT_TRUE(CubeWriter::write(scratch.file("lut.cube"), "", "", 2, identityTable(2), 4,
                                          {}, failure, calls))
                << failure.message();
        }
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
    }
}

// On a file system of short names (as on small devices, with no unnamed files) a file whose name
// fits is written, new and over the old one, and nothing else is left: the temporary name it is
// written under keeps to the names the file system takes, however long the machine has been up.
TEST(CubeWriter, WritesOnAFileSystemOfShortNames) {
    for (const std::size_t longest : {17, 20, 30}) {
        SCOPED_TRACE(longest);
        ScratchFolder scratch;
        const fs::path mounted = scratch.path() / "short";
        const fs::path backing = scratch.path() / "backing";
        fs::create_directory(mounted);
        fs::create_directory(backing);
        const auto said =
            test::inShortNameFileSystem(mounted, backing, longest, [&]() -> std::string {
                if (!fileNameFits(mounted.native(), "lut.cube") ||
                    fileNameFits(mounted.native(), std::string(longest + 1, 'a')))
                    return "the file system does not tell its limit";
                for (const char* round : {"new", "over the old one"}) {
                    std::error_code failure;
                    if (!CubeWriter::write((mounted / "lut.cube").string(), "", "", 2,
                                           identityTable(2), 4, {}, failure))
                        return std::string(round) + ": " + failure.message();
                }
                return {};
            });
        if (!said)
            GTEST_SKIP() << "no file system of our own can be mounted here";
        EXPECT_EQ(*said, "");
        EXPECT_EQ(namesIn(backing), std::vector<std::string>{"lut.cube"});
    }
}

// A named temporary file that cannot be looked at right after it was made (fstat or lstat
// failing) is not left behind: the write fails with that error and leaves nothing. A look that
// finds no file under the name (as a network file system's stale cache may answer while the file
// is there) takes the next name, and leaves no empty file either.
TEST(CubeWriter, ANewFileThatCannotBeCheckedIsNotLeft) {
    const struct {
        const char* name;
        int error;
        bool written;
    } cases[] = {
        {"the look fails", EIO, false},
        {"the look finds no file", ENOENT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        CubeFileCalls calls = test::hidingOpenFiles();
        calls.lookAtNewFile = [error = c.error, looked = false](int fd, const char* path,
                                                                struct stat& opened,
                                                                struct stat& named) mutable {
            if (std::exchange(looked, true))
                return CubeFileCalls::system().lookAtNewFile(fd, path, opened, named);
            errno = error;
            return -1;
        };
        std::error_code failure;
        EXPECT_EQ(CubeWriter::write(scratch.file("lut.cube"), "", "", 2, identityTable(2), 4, {},
                                    failure, calls),
                  c.written);
        if (c.written) {
            EXPECT_FALSE(failure) << failure.message();
            EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"lut.cube"});
        } else {
            EXPECT_EQ(failure, std::error_code(c.error, std::system_category()))
                << failure.message();
            EXPECT_TRUE(namesIn(scratch.path()).empty());
        }
    }
}

ZV_FOR_EACH_ENTRY_LINE_WAY(CubeWriterText);

} // namespace
} // namespace zv
