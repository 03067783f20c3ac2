#include "common/PrivateTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "zv-tempfolder-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
}

std::string ownName(uid_t uid) { return "zelovantis-" + std::to_string(uid); }

struct Case {
    const char* name;
    // Prepares the scratch folder and returns the value given as $TMPDIR.
    std::function<std::string(const fs::path&)> prepare;
    // Empty: the call must fail. Otherwise the expected path, relative to the scratch folder.
    std::function<std::string(const fs::path&)> expected;
    const char* errorFragment;
};

std::string sharedFolder(const fs::path& root) {
    fs::path shared = root / "shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    return shared.string();
}

} // namespace

TEST(PrivateTempFolder, Rules) {
    const uid_t uid = getuid();
    const std::vector<Case> cases = {
        {"private folder used as it is",
         [](const fs::path& r) {
             fs::create_directory(r / "mine");
             chmod((r / "mine").c_str(), 0700);
             return (r / "mine").string();
         },
         [](const fs::path& r) { return (r / "mine").string(); }, ""},
        {"trailing slashes dropped",
         [](const fs::path& r) {
             fs::create_directory(r / "mine");
             chmod((r / "mine").c_str(), 0700);
             return (r / "mine").string() + "//";
         },
         [](const fs::path& r) { return (r / "mine").string(); }, ""},
        {"shared folder gets a private subfolder",
         [](const fs::path& r) { return sharedFolder(r); },
         [uid](const fs::path& r) { return (r / "shared" / ownName(uid)).string(); }, ""},
        {"group-writable folder counts as shared",
         [](const fs::path& r) {
             fs::create_directory(r / "group");
             chmod((r / "group").c_str(), 0770);
             return (r / "group").string();
         },
         [uid](const fs::path& r) { return (r / "group" / ownName(uid)).string(); }, ""},
        {"existing correct subfolder reused",
         [uid](const fs::path& r) {
             std::string s = sharedFolder(r);
             mkdir((fs::path(s) / ownName(uid)).c_str(), 0700);
             return s;
         },
         [uid](const fs::path& r) { return (r / "shared" / ownName(uid)).string(); }, ""},
        {"subfolder is a symbolic link",
         [uid](const fs::path& r) {
             std::string s = sharedFolder(r);
             fs::create_directory(r / "elsewhere");
             chmod((r / "elsewhere").c_str(), 0700);
             fs::create_directory_symlink(r / "elsewhere", fs::path(s) / ownName(uid));
             return s;
         },
         nullptr, "symbolic link"},
        {"subfolder is a plain file",
         [uid](const fs::path& r) {
             std::string s = sharedFolder(r);
             std::ofstream(fs::path(s) / ownName(uid)) << "planted";
             return s;
         },
         nullptr, "is not a folder"},
        {"subfolder open to group",
         [uid](const fs::path& r) {
             std::string s = sharedFolder(r);
             mkdir((fs::path(s) / ownName(uid)).c_str(), 0700);
             chmod((fs::path(s) / ownName(uid)).c_str(), 0750);
             return s;
         },
         nullptr, "mode 750"},
        {"subfolder open to others",
         [uid](const fs::path& r) {
             std::string s = sharedFolder(r);
             mkdir((fs::path(s) / ownName(uid)).c_str(), 0700);
             chmod((fs::path(s) / ownName(uid)).c_str(), 0703);
             return s;
         },
         nullptr, "mode 703"},
        {"missing folder",
         [](const fs::path& r) { return (r / "absent").string(); }, nullptr,
         "No such file or directory"},
        {"folder is a file",
         [](const fs::path& r) {
             std::ofstream(r / "file") << "x";
             return (r / "file").string();
         },
         nullptr, "is not a folder"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const std::string tmpdir = c.prepare(scratch.root());
        // Snapshot what is there so a refusal can be shown to have changed nothing.
        std::vector<std::pair<fs::path, mode_t>> before;
        for (const auto& e : fs::recursive_directory_iterator(scratch.root()))
            before.emplace_back(e.path(), modeOf(e.path()));

        const zv::TempFolder result = zv::privateTempFolder(tmpdir.c_str(), uid);
        if (c.expected) {
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.path, c.expected(scratch.root()));
            EXPECT_EQ(modeOf(result.path) & 07777, 0700u);
        } else {
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.path.empty());
            EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
            EXPECT_NE(result.error.find(scratch.root().string()), std::string::npos)
                << "the error names the path: " << result.error;
            std::vector<std::pair<fs::path, mode_t>> after;
            for (const auto& e : fs::recursive_directory_iterator(scratch.root()))
                after.emplace_back(e.path(), modeOf(e.path()));
            EXPECT_EQ(before, after);
        }
    }
}

TEST(PrivateTempFolder, SubfolderOfAnotherUserRefused) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to give the folder away";
    Scratch scratch;
    const std::string shared = sharedFolder(scratch.root());
    const uid_t other = 4242;
    const fs::path own = fs::path(shared) / ownName(0);
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(chown(own.c_str(), other, other), 0);
    const zv::TempFolder result = zv::privateTempFolder(shared.c_str(), 0);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("belongs to user 4242"), std::string::npos) << result.error;
}

TEST(PrivateTempFolder, UnsetOrRelativeTmpdirMeansSystemFolder) {
    const uid_t uid = getuid();
    struct stat st {};
    ASSERT_EQ(stat("/tmp", &st), 0);
    const std::string expected = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0
                                     ? "/tmp/" + ownName(uid)
                                     : std::string("/tmp");
    for (const char* tmpdir : {static_cast<const char*>(nullptr), "", "relative/dir", "."}) {
        SCOPED_TRACE(tmpdir ? tmpdir : "(unset)");
        const zv::TempFolder result = zv::privateTempFolder(tmpdir, uid);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.path, expected);
    }
}
