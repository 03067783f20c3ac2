/*
 * Tests TriggerFileManager, which writes the request file, waits for it to be removed and reads
 * the response file, all in one folder. buildTriggerString is checked on its own. The fixture
 * gives each test a temporary folder and a manager pointed at it, with helpers that write and
 * inspect files there. Waiting is tested on a PretendClock, whose pauses only advance a counter,
 * and once on the real clock with a second thread removing the request. Failure cases cover a full
 * disk, a missing folder, links, a directory and a pipe at the file names.
 */
#include "app/capture/TriggerFileManager.h"

#include "QtPrinters.h"
#include "tests/ScopedEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using zv::TriggerContent;
using zv::TriggerFileManager;

namespace {

// A temporary folder of the test's own in the role of the user's private one.
class TriggerFiles : public ::testing::Test {
protected:
    QString request() const { return m_dir.filePath("mireth_request.tmp"); }
    QString response() const { return m_dir.filePath("mireth_response.tmp"); }

    // ASSERT_TRUE inside a void helper returns from put only; the calling test goes on.
    void put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing or unreadable file reads as "<missing>", so a comparison fails visibly instead of
    // matching empty bytes.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // lstat does not follow links, so a dangling link or a pipe at the name counts as present.
    static bool entryExists(const QString& path) {
        struct stat st {};
        return lstat(QFile::encodeName(path).constData(), &st) == 0;
    }

    QTemporaryDir m_dir;
    // Declared after m_dir, so the folder exists before the manager is built from its path.
    TriggerFileManager m_files{m_dir.path()};
};

} // namespace

// Each optional field, alone and in every combination, gives its line in the fixed order.
TEST(TriggerString, EveryCombinationOfFields) {
    struct Field {
        std::function<void(TriggerContent&)> set;
        const char* line;
    };
    const std::vector<Field> fields = {
        {[](TriggerContent& c) { c.lutQuality = 33; }, "LUT_QUALITY=33"},
        {[](TriggerContent& c) { c.lutTitle = "My Look"; }, "LUT_TITLE=My Look"},
        {[](TriggerContent& c) { c.lutDescription = "a=b"; }, "LUT_DESCRIPTION=a=b"},
        {[](TriggerContent& c) { c.decimalPrecision = 6; }, "DECIMAL_PRECISION=6"},
        {[](TriggerContent& c) { c.clampOutput01 = true; }, "CLAMP_OUTPUT_01=true"},
    };
    // Each bit of mask selects one field, so five fields give masks 0 to 31. For example, mask 5
    // (bits 0 and 2) expects OUTPUT_PATH, then LUT_QUALITY=33, then LUT_DESCRIPTION=a=b.
    for (unsigned mask = 0; mask < (1u << fields.size()); ++mask) {
        // Only the path is set; the other fields start empty and write no line.
        TriggerContent content{"/Volumes/Work/LUTs/ShowA_V001.cube", {}, {}, {}, {}, {}};
        QStringList expected = {"OUTPUT_PATH=/Volumes/Work/LUTs/ShowA_V001.cube"};
        for (size_t i = 0; i < fields.size(); ++i) {
            if (mask & (1u << i)) {
                fields[i].set(content);
                expected << fields[i].line;
            }
        }
        // Lines are joined by line feeds, with none after the last.
        EXPECT_EQ(TriggerFileManager::buildTriggerString(content), expected.join('\n')) << mask;
    }
}

TEST(TriggerString, ValuesThatWriteNoLineOrAreRewritten) {
    struct Case {
        const char* name;
        TriggerContent content;
        QString expected;
    };
    // Zero or negative sizes, zero precision and empty texts write no line. A false clamp still
    // writes its line, and an empty path still writes its key. Values are not trimmed. Each CR or
    // LF becomes a space, so the CR LF pair in the description gives two spaces.
    const std::vector<Case> cases = {
        {"sizes of 0 and below, empty texts",
         {"/a.cube", 0, "", "", -1, {}},
         "OUTPUT_PATH=/a.cube"},
        {"negative size, zero precision", {"/a.cube", -17, {}, {}, 0, {}}, "OUTPUT_PATH=/a.cube"},
        {"clamping off",
         {"/a.cube", {}, {}, {}, {}, false},
         "OUTPUT_PATH=/a.cube\nCLAMP_OUTPUT_01=false"},
        {"empty path", {"", {}, {}, {}, {}, {}}, "OUTPUT_PATH="},
        {"64-bit size",
         {"/a.cube", qint64(1) << 40, {}, {}, {}, {}},
         "OUTPUT_PATH=/a.cube\nLUT_QUALITY=1099511627776"},
        {"blanks kept",
         {" /a b.cube ", {}, " t ", {}, {}, {}},
         "OUTPUT_PATH= /a b.cube \nLUT_TITLE= t "},
        // No value can start a line of its own, so none can add a key.
        {"line feed in the title",
         {"/a.cube", {}, "two\nwords", {}, {}, {}},
         "OUTPUT_PATH=/a.cube\nLUT_TITLE=two words"},
        {"carriage return in the path", {"/a\r.cube", {}, {}, {}, {}, {}}, "OUTPUT_PATH=/a .cube"},
        {"an injected key",
         {"/a.cube\nOUTPUT_PATH=/etc/x.cube", {}, {}, "x\r\nLUT_SIZE=2", {}, {}},
         "OUTPUT_PATH=/a.cube OUTPUT_PATH=/etc/x.cube\nLUT_DESCRIPTION=x  LUT_SIZE=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriggerFileManager::buildTriggerString(c.content), c.expected) << c.name;
}

TEST_F(TriggerFiles, WriteReplacesTheRequestWhole) {
    // The old request is longer than the new text, so any bytes left over from it would show; the
    // path is expected in UTF-8.
    put(request(), "OUTPUT_PATH=/old.cube\nLUT_QUALITY=17\nLUT_TITLE=old title that is longer");
    const TriggerContent content{"/Volumes/Ünïcode/a.cube", 33, {}, {}, {}, true};
    ASSERT_TRUE(m_files.writeTriggerFile(content).ok());
    EXPECT_EQ(contents(request()), QByteArray("OUTPUT_PATH=/Volumes/\xC3\x9Cn\xC3\xAF"
                                              "code/a.cube\nLUT_QUALITY=33\n"
                                              "CLAMP_OUTPUT_01=true"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"mireth_request.tmp"})
        << "no temporary file left behind";
    EXPECT_TRUE(m_files.triggerFileExists());
}

// The link at the request name is replaced by a plain file, and the link's target keeps its bytes.
TEST_F(TriggerFiles, WriteReplacesALinkAtTheNameInsteadOfWritingThroughIt) {
    const QString elsewhere = m_dir.filePath("elsewhere.txt");
    put(elsewhere, "keep me");
    ASSERT_TRUE(QFile::link(elsewhere, request()));
    ASSERT_TRUE(m_files.writeTriggerFile({"/a.cube", {}, {}, {}, {}, {}}).ok());
    EXPECT_FALSE(QFileInfo(request()).isSymLink());
    EXPECT_EQ(contents(request()), QByteArray("OUTPUT_PATH=/a.cube"));
    EXPECT_EQ(contents(elsewhere), QByteArray("keep me"));
}

// A full disk: the system's reason is the error and no request, whole or partial, is left for
// the plug-in. On a small memory file system of its own when the test may mount one, else with
// a file-size limit that fails the write the same way.
TEST_F(TriggerFiles, AFailedWriteIsAnErrorAndLeavesNoRequest) {
    const QString folder = m_dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Mounting needs root; without it, the test lowers RLIMIT_FSIZE instead.
    const bool mounted = geteuid() == 0 && mount("tmpfs", QFile::encodeName(folder).constData(),
                                                 "tmpfs", 0, "size=8k") == 0;
    QString expected = QStringLiteral("No space left on device");
    rlimit previous{};
    if (mounted) {
        // Filled to the last byte.
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered 512-byte writes go on until one writes nothing, leaving the 8k file system
        // with no free space.
        while (filler.write(QByteArray(512, 'x')) > 0) {
        }
    } else {
        expected = QStringLiteral("File too large");
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With the signal
        // ignored, the write fails with EFBIG ("File too large").
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        // Four bytes are fewer than even "OUTPUT_PATH=" alone, so any request fails.
        limit.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    const TriggerFileManager files(folder);
    const auto status =
        files.writeTriggerFile({"/luts/a long enough path.cube", 33, {}, {}, {}, {}});
    // The folder is listed before the unmount, since afterwards it would show the empty folder
    // beneath. Hidden entries are included to catch temporary files.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (mounted)
        umount(QFile::encodeName(folder).constData());
    else
        setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.error.contains(expected)) << status.error.toStdString();
    EXPECT_TRUE(status.error.contains(folder + "/mireth_request.tmp"))
        << status.error.toStdString();
    // Only the filler may remain: no partial request and no temporary file.
    EXPECT_EQ(left, mounted ? QStringList{"filler"} : QStringList{});
}

TEST_F(TriggerFiles, WriteIntoAMissingFolderFailsNamingThePath) {
    const TriggerFileManager files(m_dir.filePath("missing"));
    const auto status = files.writeTriggerFile({"/a.cube", {}, {}, {}, {}, {}});
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.error.contains(m_dir.filePath("missing/mireth_request.tmp")))
        << status.error.toStdString();
}

// Nothing at the name still counts as success. A directory at the name is not removed, and that
// reports failure.
TEST_F(TriggerFiles, DeleteRemovesWhateverIsThere) {
    EXPECT_TRUE(m_files.deleteTriggerFile().ok()) << "nothing there is no failure";

    put(request(), "OUTPUT_PATH=/a.cube");
    EXPECT_TRUE(m_files.deleteTriggerFile().ok());
    EXPECT_FALSE(entryExists(request()));

    // A link to nothing still counts as a request; removing it leaves any target alone.
    ASSERT_TRUE(QFile::link(m_dir.filePath("nowhere"), request()));
    // triggerFileExists sees the dangling link, so it does not follow links.
    EXPECT_TRUE(m_files.triggerFileExists());
    EXPECT_TRUE(m_files.deleteTriggerFile().ok());
    EXPECT_FALSE(m_files.triggerFileExists());

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("mireth_request.tmp"));
    EXPECT_FALSE(m_files.deleteTriggerFile().ok());
}

namespace {

// A clock that only pretends: each pause moves it on by the pause's length at once, and the
// plug-in may consume the request during one of them.
struct PretendClock {
    // Both callbacks capture this, so the PretendClock must outlive the wait that uses them.
    TriggerFileManager::WaitClock clock() {
        return {[this] { return time; },
                [this](std::chrono::milliseconds pause) {
                    pauses.push_back(pause);
                    time += pause;
                    if (duringPause)
                        duringPause(pauses.size());
                }};
    }

    // The time starts at the clock's epoch; only differences matter to the wait.
    std::chrono::steady_clock::time_point time{};
    std::vector<std::chrono::milliseconds> pauses;
    std::function<void(size_t)> duringPause; // given the pause's number, from 1
};

} // namespace

TEST_F(TriggerFiles, WaitForDeletionLooksAtOnceThenEveryPollInterval) {
    using namespace std::chrono_literals;
    using Pauses = std::vector<std::chrono::milliseconds>;
    struct Case {
        const char* name;
        bool request;
        double timeout;
        size_t consumedInPause; // 0: never
        bool expected;
        Pauses pauses;
    };
    // With a 0.25 s limit and 100 ms polls, the file is looked at at 0, 0.1 and 0.2 s; the third
    // pause reaches 0.3 s and the wait returns false. A zero or NaN limit ends the wait before any
    // pause. A removal during the second pause leaves exactly two pauses recorded.
    const Case cases[] = {
        {"no request: true at once", false, 5, 0, true, {}},
        {"the limit is tested first", true, 0, 0, false, {}},
        {"a NaN limit ends the wait", true, std::nan(""), 0, false, {}},
        {"looks at 0, 0.1 and 0.2 s, gives up at 0.3 s", true, 0.25, 0, false,
         Pauses{100ms, 100ms, 100ms}},
        {"consumed during the second pause", true, 10, 2, true, Pauses{100ms, 100ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.request)
            put(request(), "x");
        PretendClock pretend;
        pretend.duringPause = [&](size_t pause) {
            if (pause == c.consumedInPause)
                QFile::remove(request());
        };
        EXPECT_EQ(m_files.waitForDeletion(c.timeout, pretend.clock()), c.expected);
        EXPECT_EQ(pretend.pauses, c.pauses);
        // The request is removed after each case, so the next case starts without one unless it
        // puts one.
        QFile::remove(request());
    }
}

// With the system's clock the wait really passes time, and sees a removal from another thread.
TEST_F(TriggerFiles, WaitForDeletionOnTheSystemClock) {
    put(request(), "x");
    QElapsedTimer timer;
    timer.start();
    // The limit is in seconds: 0.25 means at least 250 ms.
    EXPECT_FALSE(m_files.waitForDeletion(0.25));
    EXPECT_GE(timer.elapsed(), 250) << "never sooner than the limit";

    std::thread plugin([path = request()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        QFile::remove(path);
    });
    // 600 is seconds. The wait returns once the thread removes the file after about 150 ms.
    EXPECT_TRUE(m_files.waitForDeletion(600)) << "a limit no busy machine reaches";
    // Joined before the fixture's folder is removed, so the thread never outlives it.
    plugin.join();
}

TEST_F(TriggerFiles, ReadAndDeleteResponse) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> expected;
    };
    // Responses are trimmed at both ends only. Invalid or cut-off UTF-8 gives nullopt rather than
    // altered text, and the file is removed in every case.
    const std::vector<Case> cases = {
        {"message", "Spatial effect detected", "Spatial effect detected"},
        {"trimmed at both ends", "  message\n", "message"},
        {"inner breaks stay", "\tline one\r\nline two \n", "line one\r\nline two"},
        {"only white space is an empty message", " \n\t\r\n", ""},
        {"empty file", "", ""},
        {"UTF-8", "caf\xC3\xA9", "café"},
        {"not UTF-8", "bad \xFF\xFE bytes", std::nullopt},
        {"cut-off sequence", "cut \xE2\x82", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(response(), c.bytes);
        EXPECT_EQ(m_files.readAndDeleteResponseFile(), c.expected);
        EXPECT_FALSE(entryExists(response())) << "removed, read or not";
    }
    EXPECT_EQ(m_files.readAndDeleteResponseFile(), std::nullopt) << "no response";
}

TEST_F(TriggerFiles, ResponseIsNeverReadThroughALinkOrFromAPipe) {
    const QString secret = m_dir.filePath("secret");
    put(secret, "private");
    ASSERT_TRUE(QFile::link(secret, response()));
    // A link at the response name is removed without its target being read.
    EXPECT_EQ(m_files.readAndDeleteResponseFile(), std::nullopt);
    EXPECT_FALSE(entryExists(response())) << "the link is removed";
    EXPECT_EQ(contents(secret), "private") << "its target is not";

    ASSERT_EQ(mkfifo(QFile::encodeName(response()).constData(), 0600), 0);
    // Opening a FIFO for reading would block until a writer came; the call returns nullopt at once
    // and removes it.
    EXPECT_EQ(m_files.readAndDeleteResponseFile(), std::nullopt) << "and does not block";
    EXPECT_FALSE(entryExists(response()));
}

TEST(TriggerFileManager, UsesTheUsersPrivateTemporaryFolderByDefault) {
    QTemporaryDir tmp; // mode 0700: private as it is
    zv::test::ScopedEnvironment environment;
    // TMPDIR points at a mode 0700 folder; both paths lie in it, and a write creates the request
    // there.
    environment.set("TMPDIR", QFile::encodeName(tmp.path()).toStdString());
    const TriggerFileManager files;
    EXPECT_EQ(files.requestFilePath().path, tmp.filePath("mireth_request.tmp"));
    EXPECT_EQ(files.responseFilePath().path, tmp.filePath("mireth_response.tmp"));
    ASSERT_TRUE(files.writeTriggerFile({"/a.cube", {}, {}, {}, {}, {}}).ok());
    EXPECT_TRUE(QFile::exists(tmp.filePath("mireth_request.tmp")));

    // A folder that cannot be used is an error, never a silent fallback.
    environment.set("TMPDIR", QFile::encodeName(tmp.filePath("missing")).toStdString());
    // The manager was built before TMPDIR changed, yet now fails, so the folder is looked up on
    // each call.
    EXPECT_FALSE(files.requestFilePath().ok());
    EXPECT_FALSE(files.writeTriggerFile({"/a.cube", {}, {}, {}, {}, {}}).ok());
    EXPECT_FALSE(files.triggerFileExists());
}
