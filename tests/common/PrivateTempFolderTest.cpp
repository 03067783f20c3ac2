/*
 * Tests privateTempFolder, which takes a $TMPDIR value, an optional runtime folder value and a
 * uid, and returns a TempFolder holding a path, a descriptor and an error text. Each case builds
 * its own Scratch folder and arranges folders, modes and links inside it. It then calls
 * privateTempFolder and checks one of two results: the chosen path with mode 0700, or a refusal
 * whose error names the path and leaves the tree as it was. The root-only tests hand a folder to
 * another uid, or fork a child running as uid 65534 that acts inside the shared folder. The
 * file-operation test shows that openFile, renameFile and removeFile act through the descriptor
 * taken at creation, not through the path.
 */
#include "common/PrivateTempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder under the system temporary folder for one case and deletes it with
// everything inside on destruction, so no case sees another's files.
class Scratch {
public:
    Scratch() {
        // mkdtemp overwrites the six X's in place and creates the folder with mode 0700, so the
        // pattern must be a writable buffer; pattern.data() provides it.
        std::string pattern = (fs::temp_directory_path() / "zv-tempfolder-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~Scratch() {
        // The error_code overload of remove_all reports failure instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// lstat reports a symbolic link's own mode, not its target's, so the snapshots below record a link
// as a link. EXPECT is used because ASSERT cannot appear in a function that returns a value.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
}

// The subfolder name expected inside a shared folder, e.g. uid 1000 gives "zelovantis-1000".
std::string ownName(uid_t uid) {
    return "zelovantis-" + std::to_string(uid);
}

// One table row. prepare and expected both receive the scratch root, so every path is computed for
// the run it belongs to.
struct Case {
    const char* name;
    // Prepares the scratch folder and returns the value given as $TMPDIR.
    std::function<std::string(const fs::path&)> prepare;
    // Empty: the call must fail. Otherwise the expected path, relative to the scratch folder.
    std::function<std::string(const fs::path&)> expected;
    // Text that must appear in the error when expected is empty; ignored when the call must
    // succeed.
    const char* errorFragment;
};

// Creates a folder with mode 01777, which is writable by everyone and carries the sticky bit, as
// /tmp usually is.
std::string sharedFolder(const fs::path& root) {
    fs::path shared = root / "shared";
    fs::create_directory(shared);
    // The mode is set with chmod after creation because the mode given at creation is reduced by
    // the umask.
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
             // The value ends in "//"; the expected path has no trailing slash.
             return (r / "mine").string() + "//";
         },
         [](const fs::path& r) { return (r / "mine").string(); }, ""},
        {"shared folder gets a private subfolder",
         [](const fs::path& r) { return sharedFolder(r); },
         [uid](const fs::path& r) { return (r / "shared" / ownName(uid)).string(); }, ""},
        {"group-writable folder counts as shared",
         [](const fs::path& r) {
             fs::create_directory(r / "group");
             // Group write permission alone is enough for the folder to be treated as shared and
             // get a subfolder.
             chmod((r / "group").c_str(), 0770);
             return (r / "group").string();
         },
         [uid](const fs::path& r) { return (r / "group" / ownName(uid)).string(); }, ""},
        {"world-writable folder without the sticky bit is never used directly",
         [](const fs::path& r) {
             fs::create_directory(r / "open");
             // Writable by all without the sticky bit: still handled through a subfolder, never
             // used itself.
             chmod((r / "open").c_str(), 0777);
             return (r / "open").string();
         },
         [uid](const fs::path& r) { return (r / "open" / ownName(uid)).string(); }, ""},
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
             // The link points at a folder that is itself private, and it is still refused because
             // it is a link.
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
         nullptr, "not a folder"},
        {"subfolder open to group",
         [uid](const fs::path& r) {
             std::string s = sharedFolder(r);
             mkdir((fs::path(s) / ownName(uid)).c_str(), 0700);
             // Mode 0750 shows up in the expected error as "mode 750": the permission bits in
             // octal without a leading zero.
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
        {"missing folder", [](const fs::path& r) { return (r / "absent").string(); }, nullptr,
         "No such file or directory"},
        {"folder is a file",
         [](const fs::path& r) {
             std::ofstream(r / "file") << "x";
             return (r / "file").string();
         },
         nullptr, "not a folder"},
    };

    for (const Case& c : cases) {
        // Labels every failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const std::string tmpdir = c.prepare(scratch.root());
        // Snapshot what is there so a refusal can be shown to have changed nothing.
        std::vector<std::pair<fs::path, mode_t>> before;
        // recursive_directory_iterator does not descend through directory links by default, so a
        // planted link is recorded once, as itself.
        for (const auto& e : fs::recursive_directory_iterator(scratch.root()))
            before.emplace_back(e.path(), modeOf(e.path()));

        // No runtime folder is given, so only the $TMPDIR rules decide.
        const zv::TempFolder result = zv::privateTempFolder(tmpdir.c_str(), nullptr, uid);
        if (c.expected) {
            // ASSERT ends the case here on failure, so the path is never compared against an empty
            // result.
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.path, c.expected(scratch.root()));
            // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so exactly
            // 0700 also rules out a sticky or group bit.
            EXPECT_EQ(modeOf(result.path) & 07777, 0700u);
        } else {
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.path.empty());
            EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << result.error;
            // The scratch root is part of every path in these cases, so finding it shows that the
            // error names the folder concerned.
            EXPECT_NE(result.error.find(scratch.root().string()), std::string::npos)
                << "the error names the path: " << result.error;
            std::vector<std::pair<fs::path, mode_t>> after;
            for (const auto& e : fs::recursive_directory_iterator(scratch.root()))
                after.emplace_back(e.path(), modeOf(e.path()));
            // Any entry created, removed or given a different mode by the refused call makes the
            // two lists differ.
            EXPECT_EQ(before, after);
        }
    }
}

TEST(PrivateTempFolder, SubfolderOfAnotherUserRefused) {
    // Only root can chown a folder to another uid.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to give the folder away";
    Scratch scratch;
    const std::string shared = sharedFolder(scratch.root());
    const uid_t other = 4242;
    // The caller acts as uid 0, so the subfolder carries uid 0's name but is owned by uid 4242.
    const fs::path own = fs::path(shared) / ownName(0);
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(chown(own.c_str(), other, other), 0);
    const zv::TempFolder result = zv::privateTempFolder(shared.c_str(), nullptr, 0);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("belongs to user 4242"), std::string::npos) << result.error;
}

TEST(PrivateTempFolder, UnsetOrRelativeTmpdirMeansSystemFolder) {
    const uid_t uid = getuid();
    struct stat st {};
    ASSERT_EQ(stat("/tmp", &st), 0);
    const std::string expected =
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 ? "/tmp/" + ownName(uid) : std::string("/tmp");
    // Unset, empty, relative and "." values all fall back to /tmp.
    for (const char* tmpdir : {static_cast<const char*>(nullptr), "", "relative/dir", "."}) {
        SCOPED_TRACE(tmpdir ? tmpdir : "(unset)");
        const zv::TempFolder result = zv::privateTempFolder(tmpdir, nullptr, uid);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.path, expected);
    }
}

// A shared temporary folder gives way to the user's runtime folder when that one is absolute, a
// real folder (no link), the user's own and closed to others; otherwise to our own subfolder.
TEST(PrivateTempFolder, SharedFolderPrefersTheRuntimeFolder) {
    const uid_t uid = getuid();
    const struct {
        const char* name;
        std::function<std::string(const fs::path&)> prepare; // the runtime folder's value
        bool runtimeChosen;
    } cases[] = {
        {"private runtime folder",
         [](const fs::path& r) {
             fs::create_directory(r / "run");
             chmod((r / "run").c_str(), 0700);
             return (r / "run").string();
         },
         true},
        {"relative value", [](const fs::path&) { return std::string("run"); }, false},
        {"open to others",
         [](const fs::path& r) {
             fs::create_directory(r / "run");
             chmod((r / "run").c_str(), 0755);
             return (r / "run").string();
         },
         false},
        {"a link to a private folder",
         [](const fs::path& r) {
             fs::create_directory(r / "real");
             chmod((r / "real").c_str(), 0700);
             // The link leads to a private folder, yet the runtime folder is still passed over
             // because it is a link.
             fs::create_directory_symlink(r / "real", r / "run");
             return (r / "run").string();
         },
         false},
        {"missing", [](const fs::path& r) { return (r / "absent").string(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const std::string shared = sharedFolder(scratch.root());
        const std::string runtime = c.prepare(scratch.root());
        const zv::TempFolder result = zv::privateTempFolder(shared.c_str(), runtime.c_str(), uid);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.path, c.runtimeChosen ? runtime : shared + "/" + ownName(uid));
        // A descriptor is open whichever folder was chosen.
        EXPECT_GE(result.fd(), 0);
    }
}

// Every file operation goes through the descriptor opened once, and never follows a link.
TEST(PrivateTempFolder, FileOperationsStayInTheOpenedFolder) {
    Scratch scratch;
    const fs::path own = scratch.root() / "own";
    fs::create_directory(own);
    chmod(own.c_str(), 0700);
    const zv::TempFolder folder = zv::privateTempFolder(own.c_str(), nullptr, getuid());
    ASSERT_TRUE(folder.ok()) << folder.error;

    // Moves the opened folder away and creates a new, empty folder at its old path; later
    // operations must land in "moved".
    fs::rename(own, scratch.root() / "moved");
    fs::create_directory(own);
    // O_EXCL succeeds because "a" does not yet exist in the opened folder.
    const int fd = folder.openFile("a", O_WRONLY | O_CREAT | O_EXCL);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(folder.renameFile("a", "b"));
    EXPECT_TRUE(fs::exists(scratch.root() / "moved" / "b"));
    // The folder now at the original path stays empty, so nothing went through the path.
    EXPECT_TRUE(fs::is_empty(own));

    // The link target does not exist; opening through the link with O_CREAT must fail rather than
    // create the target.
    fs::create_symlink(scratch.root() / "victim", scratch.root() / "moved" / "link");
    EXPECT_LT(folder.openFile("link", O_WRONLY | O_CREAT), 0);
    EXPECT_FALSE(fs::exists(scratch.root() / "victim"));
    EXPECT_TRUE(folder.removeFile("b"));
    EXPECT_FALSE(fs::exists(scratch.root() / "moved" / "b"));
}

// Another local user acting in the shared folder: run as uid 65534 in a child process.
class SecondUser : public ::testing::Test {
protected:
    void SetUp() override {
        // Switching to another uid in the child needs root.
        if (getuid() != 0)
            GTEST_SKIP() << "needs root to act as a second user";
    }

    // Runs action as the other user; true when it succeeded.
    static bool asOtherUser(const std::function<bool()>& action) {
        const pid_t child = fork();
        if (child == 0) {
            // The group is changed first because, once setresuid has given up root, setresgid
            // would no longer be permitted. Exit code 2 marks a failed switch.
            if (setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0)
                _exit(2);
            // _exit leaves the child without running the parent's destructors, atexit handlers or
            // buffer flushes a second time.
            _exit(action() ? 0 : 1);
        }
        int status = 0;
        // True only when the child started, exited normally and returned 0; a signal or a failed
        // switch counts as false.
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    // The uid the child runs as in this fixture.
    static constexpr uid_t kOther = 65534;
};

TEST_F(SecondUser, AFolderPlantedUnderOurNameIsRefusedAndLeftAlone) {
    Scratch scratch;
    // mkdtemp created the root with mode 0700; 0755 lets the other user reach the shared folder
    // inside it.
    chmod(scratch.root().c_str(), 0755);
    const std::string shared = sharedFolder(scratch.root());
    const fs::path planted = fs::path(shared) / ownName(0);
    // The other user creates a folder under uid 0's subfolder name before privateTempFolder runs.
    ASSERT_TRUE(asOtherUser([&] { return mkdir(planted.c_str(), 0700) == 0; }));

    const zv::TempFolder result = zv::privateTempFolder(shared.c_str(), nullptr, 0);
    EXPECT_FALSE(result.ok());
    // The exact message: the path, then the owning uid and the expected uid.
    EXPECT_EQ(result.error, "Temporary folder " + planted.string() +
                                " refused: belongs to user 65534, not to user 0");
    // The refused folder is neither removed nor changed.
    EXPECT_TRUE(fs::is_directory(planted));
}

// Without the sticky bit another user may rename our folder away and put theirs in its place;
// the swap is seen on the descriptor and refused, never written into.
TEST_F(SecondUser, AFolderSwappedInAWorldWritableFolderWithoutStickyBitIsRefused) {
    Scratch scratch;
    // As above, the other user must be able to reach the folder inside the root.
    chmod(scratch.root().c_str(), 0755);
    const fs::path open = scratch.root() / "open";
    fs::create_directory(open);
    chmod(open.c_str(), 0777);
    // The first call creates our subfolder inside the folder that has no sticky bit.
    ASSERT_TRUE(zv::privateTempFolder(open.c_str(), nullptr, 0).ok());

    const fs::path ours = open / ownName(0);
    ASSERT_TRUE(asOtherUser([&] {
        // Without the sticky bit any user who can write the folder may rename entries it does not
        // own, so the swap succeeds.
        return rename(ours.c_str(), (open / "taken").c_str()) == 0 &&
               mkdir(ours.c_str(), 0700) == 0;
    }));
    // The second call finds the replacement, owned by uid 65534, under our subfolder name.
    const zv::TempFolder result = zv::privateTempFolder(open.c_str(), nullptr, 0);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("belongs to user 65534"), std::string::npos) << result.error;
}
