/*
 * Tests writeFailureReason, which turns the path of a failed .cube write and its error_code into a
 * sentence for the user. The cases show it names what stands in the way, such as a file where a
 * folder should be, a folder where the file should go, a folder without write permission or one on
 * a read-only file system, and otherwise gives the system's text or the writer's own refusal. Real
 * writes through CubeWriter::write, some with a closing call made to fail, supply the error codes
 * the last two tests check.
 */
#include "plugin/WriteFailureReason.h"

#include "FileCallStandIns.h"
#include "IdentityTable.h"
#include "OwnFileSystem.h"
#include "ScratchFolder.h"
#include "plugin/CubeWriteError.h"
#include "plugin/CubeWriter.h"

#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zv {
namespace {

// System category so message() gives the platform's own text for the errno.
std::error_code systemError(int errorNumber) {
    return {errorNumber, std::system_category()};
}

// The a-file cases name the blocking file from the path alone, with no error; ENOSPC under a
// missing folder yields the system text, and an ordinary path with no error yields nothing.
TEST(WriteFailureReason, NamesWhatStandsInTheWay) {
    test::ScratchFolder scratch;
    test::writeFile(scratch.path() / "a-file", "not a folder");
    std::filesystem::create_directory(scratch.path() / "taken.cube");
    const std::string root = scratch.path().string();
    const struct {
        std::string path;
        std::error_code failure;
        std::string reason;
    } cases[] = {
        {root + "/a-file/x.cube", {}, root + "/a-file is not a folder"},
        {root + "/a-file/deeper/x.cube", {}, root + "/a-file is not a folder"},
        {root + "/taken.cube", systemError(EISDIR), root + "/taken.cube is a folder"},
        {root + "/new/x.cube", systemError(ENOSPC), "No space left on device"},
        {root + "/x.cube", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(writeFailureReason(c.path, c.failure), c.reason);
    }
    // The superuser passes permission checks, so mode 0500 would not stop the write.
    if (::geteuid() != 0) { // the superuser may write anywhere
        std::filesystem::create_directory(scratch.path() / "closed");
        ::chmod((scratch.path() / "closed").c_str(), 0500);
        EXPECT_EQ(writeFailureReason(root + "/closed/x.cube", systemError(EACCES)),
                  "no permission to write in " + root + "/closed");
        ::chmod((scratch.path() / "closed").c_str(), 0700);
    }
}

// A folder on a read-only file system is said to be on one, not to refuse this user: a change of
// permissions does not help there.
TEST(WriteFailureReason, SaysAFolderIsOnAReadOnlyFileSystem) {
    // The reason names the nearest existing folder: new/deeper is missing so the mount point is
    // named, while sub exists and is named itself.
    test::ScratchFolder scratch;
    const std::filesystem::path mounted = scratch.path() / "mounted";
    std::filesystem::create_directory(mounted);
    // Mismatches are gathered into a string inside the mount and asserted outside; no result means
    // this platform cannot mount one, and the test is skipped.
    const auto said = test::inOwnFileSystem(mounted, "size=1m", [&]() -> std::string {
        std::error_code made;
        // Made before the remount, as nothing can be created afterwards.
        std::filesystem::create_directory(mounted / "sub", made);
        if (made || !test::remountReadOnly(mounted))
            return "cannot make the read-only file system";
        const struct {
            std::string path;
            std::string reason;
        } cases[] = {
            {(mounted / "x.cube").string(), mounted.string() + " is on a read-only file system"},
            {(mounted / "new/deeper/x.cube").string(),
             mounted.string() + " is on a read-only file system"},
            {(mounted / "sub/x.cube").string(),
             (mounted / "sub").string() + " is on a read-only file system"},
        };
        std::string wrong;
        for (const auto& c : cases) {
            std::error_code failure;
            // A real write supplies the error code the read-only file system actually returns.
            if (CubeWriter::write(c.path, "", "", 2, test::identityTable(2), 4, {}, failure))
                wrong += c.path + " was written\n";
            else if (const std::string reason = writeFailureReason(c.path, failure);
                     reason != c.reason)
                wrong += c.path + ": \"" + reason + "\" (" + failure.message() + ")\n";
        }
        return wrong;
    });
    if (!said)
        GTEST_SKIP() << "no file system of a test's own here (user namespaces)";
    EXPECT_EQ(*said, "");
}

// The writer's refusals and the system's errors, as the writer gives them, each in its own words:
// a file system that refuses a name with EINVAL (as vfat and exFAT refuse ":" and "?") is not a
// table of values that are not finite.
TEST(WriteFailureReason, TellsTheWritersRefusalsFromTheSystemsErrors) {
    test::ScratchFolder scratch;
    const std::string target = scratch.file("lut.cube");
    // Float 5 is entry 1's blue, so the writer refuses the table for a value that is not finite.
    std::vector<float> withNan = test::identityTable(3);
    withNan[5] = std::nanf("");
    const struct {
        const char* name;
        std::vector<float> table;
        int closing;
        std::string reason;
    } cases[] = {
        {"a value not finite", withNan, 0, "the LUT holds values that are not finite numbers"},
        {"the file system says EINVAL", test::identityTable(3), EINVAL, "Invalid argument"},
        {"the file system says EIO", test::identityTable(3), EIO, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A nonzero closing errno makes the close fail with it; zero keeps the ordinary calls.
        const CubeFileCalls calls =
            c.closing != 0 ? test::closingFails(c.closing) : CubeFileCalls();
        std::error_code failure;
        EXPECT_FALSE(CubeWriter::write(target, "", "", 3, c.table, 4, {}, failure, calls));
        EXPECT_EQ(writeFailureReason(target, failure), c.reason);
    }
    // tableRefused is the writer's own code, so its text is given without touching the path.
    EXPECT_EQ(writeFailureReason(target, CubeWriteError::tableRefused),
              "the LUT's size, table or decimal precision cannot be written as a .cube file");
}

} // namespace
} // namespace zv
