#include "plugin/WriteFailureReason.h"

#include "ScratchFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zv {
namespace {

TEST(WriteFailureReason, NamesWhatStandsInTheWay) {
    test::ScratchFolder scratch;
    test::writeFile(scratch.path() / "a-file", "not a folder");
    std::filesystem::create_directory(scratch.path() / "taken.cube");
    const std::string root = scratch.path().string();
    const struct {
        std::string path;
        int errorNumber;
        std::string reason;
    } cases[] = {
        {root + "/a-file/x.cube", 0, root + "/a-file is not a folder"},
        {root + "/a-file/deeper/x.cube", 0, root + "/a-file is not a folder"},
        {root + "/taken.cube", EISDIR, root + "/taken.cube is a folder"},
        {root + "/new/x.cube", ENOSPC, "No space left on device"},
        {root + "/x.cube", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(writeFailureReason(c.path, c.errorNumber), c.reason);
    }
    if (::geteuid() != 0) { // the superuser may write anywhere
        std::filesystem::create_directory(scratch.path() / "closed");
        ::chmod((scratch.path() / "closed").c_str(), 0500);
        EXPECT_EQ(writeFailureReason(root + "/closed/x.cube", EACCES),
                  "no permission to write in " + root + "/closed");
        ::chmod((scratch.path() / "closed").c_str(), 0700);
    }
}

} // namespace
} // namespace zv
