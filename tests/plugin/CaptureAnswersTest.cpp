/*
 * Tests how a capture's answer is written into the private temporary folder and how the request is
 * consumed. `writeCaptureResult` writes a four-line result file named after a request id, and
 * `writeWarningFile` replaces the response file's text. `finishCapture` picks one of these by
 * whether the request carried an id, and removes the request file only when it still holds what
 * was read. It also erases that id from `captureReadiness`. Each test works in its own scratch
 * folder, which `tmp` makes the temporary folder.
 */
#include "plugin/CaptureAnswers.h"

#include "ScratchFolder.h"
#include "plugin/CaptureCommit.h"
#include "plugin/CaptureReadiness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readFile;
using test::writeFile;

// A canonical UUID, so it is accepted as a request id; `kResultName` is the file its answer goes
// to.
const std::string kId = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kResultName = "mireth_result_" + kId + ".tmp";

class CaptureAnswers : public testing::Test {
protected:
    fs::path file(const std::string& name) const { return scratch.path() / name; }
    // Opened afresh on each call, so it resolves through the override in `tmp` to the scratch
    // folder.
    static TempFolder folder() { return privateTempFolder(); }

    // A request as the capture read it, left in the folder.
    TriggerSettings request(const std::string& bytes, const std::string& id = "") {
        writeFile(file("mireth_request.tmp"), bytes);
        TriggerSettings s;
        s.found = true;
        s.rawContent = bytes;
        s.requestId = id;
        return s;
    }

    // Declared before `tmp` so the folder exists before its path is handed to the override.
    test::ScratchFolder scratch;
    test::TempFolderOverride tmp{scratch.path().string()};
};

TEST_F(CaptureAnswers, ResultFileHasFourLinesOnOneLineEach) {
    // Each line break in the message or path becomes one space, so "\r\n" gives two:
    // "second\r\nthird" becomes "second  third".
    ASSERT_TRUE(
        writeCaptureResult(folder(), kId, true, "first\nsecond\r\nthird", "/out/a\nb.cube"));
    EXPECT_EQ(readFile(file(kResultName)),
              "REQUEST_ID=" + kId +
                  "\nSTATUS=success\nMESSAGE=first second  third\nOUTPUT_PATH=/out/a b.cube\n");

    // A second answer for the same id replaces the first, and the listing shows no leftover
    // temporary file.
    ASSERT_TRUE(writeCaptureResult(folder(), kId, false, "No output path specified", ""));
    EXPECT_EQ(readFile(file(kResultName)),
              "REQUEST_ID=" + kId +
                  "\nSTATUS=error\nMESSAGE=No output path specified\nOUTPUT_PATH=\n");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{kResultName});
}

TEST_F(CaptureAnswers, ResultFileRefusals) {
    // An id that is not a UUID and a folder that cannot be opened both fail before anything is
    // created.
    EXPECT_FALSE(writeCaptureResult(folder(), "../escape", true, "m", "/p"));
    EXPECT_FALSE(writeCaptureResult(
        privateTempFolder((scratch.path() / "missing").c_str(), nullptr, ::getuid()), kId, true,
        "m", "/p"));
    EXPECT_TRUE(namesIn(scratch.path()).empty());

    // A link planted at the name being written is not followed.
    writeFile(file("victim"), "keep");
    // The link sits at the ".writing" name used on the way to the final name; the write fails
    // rather than follow it.
    fs::create_symlink(file("victim"), file("mireth_result_" + kId + ".writing"));
    EXPECT_FALSE(writeCaptureResult(folder(), kId, true, "m", "/p"));
    EXPECT_EQ(readFile(file("victim")), "keep");
    EXPECT_FALSE(fs::exists(file(kResultName)));

    // A link at the final name is replaced, not written through.
    fs::remove(file("mireth_result_" + kId + ".writing"));
    fs::create_symlink(file("victim"), file(kResultName));
    // The result takes the final name's place, so the link is gone and its target is untouched.
    EXPECT_TRUE(writeCaptureResult(folder(), kId, true, "m", "/p"));
    EXPECT_EQ(readFile(file("victim")), "keep");
    EXPECT_FALSE(fs::is_symlink(file(kResultName)));
}

TEST_F(CaptureAnswers, ResponseFileHoldsExactlyTheMessage) {
    // A longer old text must not leave a tail past the new message.
    writeFile(file("mireth_response.tmp"), "an older and much longer message");
    writeWarningFile(folder(), "two\nlines");
    EXPECT_EQ(readFile(file("mireth_response.tmp")), "two\nlines");

    // A planted link is not followed; the failure is silent.
    fs::remove(file("mireth_response.tmp"));
    writeFile(file("victim"), "keep");
    fs::create_symlink(file("victim"), file("mireth_response.tmp"));
    // `writeWarningFile` reports nothing, so only the victim's unchanged text shows the refusal.
    writeWarningFile(folder(), "text");
    EXPECT_EQ(readFile(file("victim")), "keep");
}

TEST_F(CaptureAnswers, FinishAnswersAndConsumesTheRequest) {
    struct Case {
        const char* name;
        std::string id;
        bool success;
        std::string message;
        std::string outputPath;
        std::vector<std::string> files; // left in the folder afterwards
        std::optional<std::string> response;
        std::optional<std::string> result;
    };
    // Without an id, a message goes to the response file and an empty one writes nothing. With an
    // id, the flattened result file is written even on failure. In every case the request file is
    // gone.
    const Case cases[] = {
        {"no id, no message", "", true, "", "/a.cube", {}, std::nullopt, std::nullopt},
        {"no id, warnings",
         "",
         true,
         "warning one\nwarning two",
         "/a.cube",
         {"mireth_response.tmp"},
         "warning one\nwarning two",
         std::nullopt},
        {"no id, failure",
         "",
         false,
         "No output path specified",
         "",
         {"mireth_response.tmp"},
         "No output path specified",
         std::nullopt},
        {"id, failure",
         kId,
         false,
         "The rendered image does not contain the complete HALD pattern.",
         "",
         {kResultName},
         std::nullopt,
         "REQUEST_ID=" + kId +
             "\nSTATUS=error\nMESSAGE=The rendered image does not contain the complete HALD "
             "pattern.\nOUTPUT_PATH=\n"},
        {"id, success with warnings",
         kId,
         true,
         "a\nb",
         "/out/x.cube",
         {kResultName},
         std::nullopt,
         "REQUEST_ID=" + kId + "\nSTATUS=success\nMESSAGE=a b\nOUTPUT_PATH=/out/x.cube\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder so each case starts with only its own request.
        for (const auto& name : namesIn(scratch.path()))
            fs::remove(file(name));
        const TriggerSettings s = request("OUTPUT_PATH=/a.cube\nREQUEST_ID=" + c.id, c.id);
        // Marks `kId` ready each time, so 335 can check that only a request carrying that id
        // erases the mark.
        captureReadiness.record(kId, CaptureFrame{});
        finishCapture(folder(), s, c.success, c.message, c.outputPath);
        EXPECT_EQ(namesIn(scratch.path()), c.files);
        if (c.response) {
            EXPECT_EQ(readFile(file("mireth_response.tmp")), *c.response);
        }
        if (c.result) {
            EXPECT_EQ(readFile(file(kResultName)), *c.result);
        }
        EXPECT_EQ(captureReadiness.contains(kId, CaptureFrame{}), c.id.empty());
        // Clears what an id-less case leaves behind.
        captureReadiness.erase(kId);
    }
}

TEST_F(CaptureAnswers, ReplacedOrVanishedRequestIsLeftAlone) {
    // The request file is rewritten after being read, so `finishCapture` sees another request.
    const TriggerSettings old = request("OUTPUT_PATH=/old.cube\nREQUEST_ID=" + kId, kId);
    captureReadiness.record(kId, CaptureFrame{});
    writeFile(file("mireth_request.tmp"), "OUTPUT_PATH=/new.cube");
    finishCapture(folder(), old, false, "reason", "");
    EXPECT_EQ(readFile(file("mireth_request.tmp")), "OUTPUT_PATH=/new.cube");
    // The new request stays, and no answer of either kind is written for the old one.
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"mireth_request.tmp"});
    // The readiness mark is erased even though nothing was answered.
    EXPECT_FALSE(captureReadiness.contains(kId, CaptureFrame{}));

    // With the request already gone, finishing writes nothing at all.
    fs::remove(file("mireth_request.tmp"));
    finishCapture(folder(), old, true, "warning", "/old.cube");
    EXPECT_TRUE(namesIn(scratch.path()).empty());
}

TEST_F(CaptureAnswers, UnanswerableRequestStays) {
    // An id that is not a UUID can never name a result file.
    const std::string bad = "OUTPUT_PATH=/a.cube\nREQUEST_ID=../x";
    // A failure for an id that cannot name a result file is not answered, and the request is not
    // consumed.
    finishCapture(folder(), request(bad, "../x"), false, "Invalid capture request ID.", "");
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"mireth_request.tmp"});

    // A result file that cannot be written leaves the request for the client to retry.
    fs::create_directory(file(kResultName));
    ::chmod(file(kResultName).c_str(), 0700);
    finishCapture(folder(), request("REQUEST_ID=" + kId, kId), true, "", "/a.cube");
    EXPECT_EQ(readFile(file("mireth_request.tmp")), "REQUEST_ID=" + kId);
}

// The folder is opened once: swapping its path for another folder or a link afterwards (as
// another user could in a shared folder without the sticky bit) sends nothing elsewhere.
TEST_F(CaptureAnswers, AFolderSwappedAfterItWasOpenedChangesNothing) {
    const fs::path own = scratch.path() / "own";
    fs::create_directory(own);
    ::chmod(own.c_str(), 0700);
    // The folder is opened before the swap; everything after this works through `opened`.
    const TempFolder opened = privateTempFolder(own.c_str(), nullptr, ::getuid());
    ASSERT_TRUE(opened.ok()) << opened.error;
    writeFile(own / "mireth_request.tmp", "OUTPUT_PATH=/a.cube");

    const fs::path moved = scratch.path() / "moved";
    // The opened folder moves away and a link to a decoy with its own request takes its old path.
    fs::rename(own, moved);
    const fs::path planted = scratch.path() / "planted";
    fs::create_directory(planted);
    writeFile(planted / "mireth_request.tmp", "OUTPUT_PATH=/a.cube");
    fs::create_symlink(planted, own);

    TriggerSettings s;
    s.found = true;
    s.rawContent = "OUTPUT_PATH=/a.cube";
    finishCapture(opened, s, false, "reason", "");
    // The answer lands in the folder that was opened, whose request is consumed, while the decoy
    // is untouched.
    EXPECT_EQ(namesIn(moved), std::vector<std::string>{"mireth_response.tmp"});
    EXPECT_EQ(namesIn(planted), std::vector<std::string>{"mireth_request.tmp"});
}

} // namespace
} // namespace zv
