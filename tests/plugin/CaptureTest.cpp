// A whole capture through the real bundle: a "HALD Generator" node draws the pattern, a grade
// (OpenColorIO) changes it, and a "LUT Generator" node reads it back when a request waits,
// writes the .cube file, answers and deletes the request. Then every way a capture can fail.

#include "CaptureFixture.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using zv::ofxhost::FloatImage;
using zv::ofxhost::Instance;
using zv::ofxhost::ParamValues;
using zv::ofxhost::RenderRequest;
using zv::test::readCube;
using zv::test::readFile;
using zv::test::writeFile;

namespace {

const OfxRectI hd{0, 0, 1920, 1080};
// The failure cases, the readiness test and the planted-folder test all render at this size. At
// this size a request for LUT_QUALITY=100 is refused as too small.
const OfxRectI small{0, 0, 96, 64}; // a 17-point grid is 86 × 58 here
// A well-formed id. A request that carries it is answered in resultPath(requestId) instead of the
// response file.
const std::string requestId = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";

// The LUT Generator's messages, copied word for word. Each appears after "Error: " in "status"
// and, when the request is answered, as the whole response, so any change of wording must be made
// here too.
const char* const interrupted =
    "Capture was interrupted. Keep the clip selected until capture finishes and retry.";
const char* const invalidId = "Invalid capture request ID. Restart the capture app and retry.";
const char* const notInFrame = "The rendered image does not contain the complete HALD pattern.";
const char* const incomplete =
    "HALD capture is incomplete or contains invalid values. Keep the clip selected and retry.";

// Each test opens a HALD Generator and a LUT Generator through the fixture, with the fixture's
// grade between them. gradedSource and lutOutput keep the images of the last capture so that tests
// can compare them after it returns.
class CaptureTest : public zv::test::CaptureFixture {
protected:
    struct Nodes {
        std::unique_ptr<Instance> hald;
        std::unique_ptr<Instance> lut;
    };

    // The params map is taken by value, so adding "mode" changes only this copy. The HALD node is
    // opened first, without it.
    Nodes nodes(ParamValues params = {}) {
        Nodes n;
        n.hald = open(params);
        // The second node differs from the first only by mode 1, which these tests use as the LUT
        // Generator.
        params["mode"] = 1;
        n.lut = open(params);
        return n;
    }

    // Draws the pattern, grades it, lets alter change the graded image (a spatial effect, a
    // lost pixel), and renders the LUT Generator over it. The render's status.
    OfxStatus capture(Nodes& n, OfxRectI frame, const RenderRequest& request = {},
                      const std::function<void(FloatImage&)>& alter = {}) {
        // The pattern is drawn at the frame's size by the HALD node, then graded; the result is
        // the LUT node's source.
        FloatImage graded = grade.applied(renderPattern(*n.hald, frame));
        if (alter)
            alter(graded);
        // The image is kept in a member so that the pass-through check can compare the render's
        // output with exactly the source the node was given.
        gradedSource = std::make_shared<FloatImage>(std::move(graded));
        n.lut->setSourceImage(gradedSource);
        // Filled with -1 so that any pixel the render leaves unwritten fails the pass-through
        // comparison.
        lutOutput = FloatImage(frame, -1, -1, -1, -1);
        return n.lut->render(request, lutOutput);
    }

    std::string outPath(const std::string& name) const { return scratch.file(name); }

    // The written table against the grade at every lattice point: exactly when tolerance is 0.
    void expectGradedCube(const std::string& path, int size, float tolerance) const {
        // ASSERTs inside this void helper end only the helper; the calling test goes on.
        const auto cube = readCube(path);
        ASSERT_TRUE(cube) << path;
        ASSERT_EQ(cube->size, size);
        const std::vector<float> want = grade.lattice(size);
        float worst = 0.0f;
        long differing = 0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            // worst only feeds the failure message when tolerance is 0; differing counts entries
            // that are not equal under ==.
            worst = std::max(worst, std::abs(cube->table[i] - want[i]));
            differing += cube->table[i] != want[i] ? 1 : 0;
        }
        // A tolerance of 0 demands equality at every entry, not merely a small difference.
        if (tolerance == 0.0f)
            EXPECT_EQ(differing, 0) << "largest difference " << worst;
        else
            EXPECT_LE(worst, tolerance);
    }

    std::shared_ptr<FloatImage> gradedSource;
    FloatImage lutOutput;
};

TEST_F(CaptureTest, WritesTheGradeBetweenTheNodesAndConsumesTheRequest) {
    // In the cases below, the request's LUT_QUALITY=33 sets the size in the first case, while the
    // lutQuality parameter 0 gives 17 points in the second. The two square cases differ only in
    // lutSize: 5 keeps the native 64 points, and 1 leads to 33 by resampling. The last case takes
    // level and size from the request on the small frame.
    const struct {
        const char* name;
        ParamValues params;
        std::string request; // beside the output path
        OfxRectI frame;
        int size;
        float tolerance; // 0: the lattice points themselves are written
    } cases[] = {
        {"request preset", {}, "LUT_QUALITY=33\n", hd, 33, 0.0f},
        {"chosen preset", {{"lutQuality", 0}}, "", hd, 17, 0.0f},
        {"square at its native size",
         {{"lutQuality", 5}, {"haldLevel", 1}, {"lutSize", 5}},
         "",
         OfxRectI{0, 0, 640, 540},
         64,
         0.0f},
        // Resampled by tetrahedral interpolation: close to the grade, not equal.
        {"square resampled",
         {{"lutQuality", 5}, {"haldLevel", 1}, {"lutSize", 1}},
         "",
         OfxRectI{0, 0, 640, 540},
         33,
         5e-5f},
        {"request level and size", {}, "HALD_LEVEL=4\nLUT_SIZE=17\n", small, 17, 1e-3f},
    };
    // A counter gives each case its own file, so no case can pass on a table written by an earlier
    // one.
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an extension: ".cube" is appended.
        const std::string path = outPath("graded-" + std::to_string(++i));
        // DECIMAL_PRECISION=16 is the highest precision the writer accepts (see the "not from 1 to
        // 16" failure). At that precision the printed values can equal the grade's lattice
        // exactly.
        writeRequest("OUTPUT_PATH=" + path + "\nDECIMAL_PRECISION=16\n" + c.request);
        Nodes n = nodes(c.params);
        ASSERT_EQ(capture(n, c.frame), kOfxStatOK);
        // Because the path was given without an extension, the status names it with ".cube"
        // appended.
        EXPECT_EQ(n.lut->stringParam("status"), "Saved: " + path + ".cube");
        // A successful capture deletes the request file.
        EXPECT_FALSE(requestWaits());
        EXPECT_FALSE(readFile(responsePath())) << "no warnings, no response";
        expectGradedCube(path + ".cube", c.size, c.tolerance);
        // The LUT Generator's own output is the graded image, passed through.
        EXPECT_EQ(lutOutput.pixels, gradedSource->pixels);
    }
}

TEST_F(CaptureTest, AnswersARequestWithAnIdInItsResultFileAndTakesTitleAndClampFromIt) {
    const std::string path = outPath("with-id.cube");
    // REQUEST_ID routes the answer to the result file. LUT_TITLE overrides the lutTitle parameter.
    // CLAMP_OUTPUT_01=no keeps values above 1. The "lines" line after LUT_DESCRIPTION does not
    // break the request; the capture still succeeds.
    writeRequest("OUTPUT_PATH=" + path + "\nLUT_QUALITY=17\nREQUEST_ID=" + requestId +
                 "\nLUT_TITLE=From the request\nLUT_DESCRIPTION=two\nlines\nCLAMP_OUTPUT_01=no\n");
    Nodes n = nodes({{"lutTitle", std::string("From the parameter")}});
    // Values above 1 stay: the request turned clamping off.
    ASSERT_EQ(capture(n, small, {},
                      [](FloatImage& image) {
                          // Pixels are RGBA, so a stride of 4 doubles the red channel of every
                          // pixel, pushing bright reds above 1.
                          for (std::size_t i = 0; i < image.pixels.size(); i += 4)
                              image.pixels[i] *= 2.0f;
                      }),
              kOfxStatOK);
    EXPECT_EQ(n.lut->stringParam("status"), "Saved: " + path);
    EXPECT_FALSE(requestWaits());
    EXPECT_FALSE(readFile(responsePath()));
    // The result file has four lines, with MESSAGE empty on a success that raised no warning.
    EXPECT_EQ(readFile(resultPath(requestId)),
              "REQUEST_ID=" + requestId + "\nSTATUS=success\nMESSAGE=\nOUTPUT_PATH=" + path + "\n");
    const auto cube = readCube(path);
    ASSERT_TRUE(cube);
    // rfind at position 0 is a prefix test. The cube must begin with the request's title, and the
    // description must be only "# two", without the following "lines".
    EXPECT_EQ(cube->text.rfind("TITLE \"From the request\"\n# two\n", 0), 0u) << cube->text;
    // With clamping every entry would be at most 1, so a maximum above 1.5 shows the request
    // turned clamping off.
    EXPECT_GT(*std::max_element(cube->table.begin(), cube->table.end()), 1.5f);
}

TEST_F(CaptureTest, WarningsGoToTheResponseOrResultFileAndTheStatusNamesThePath) {
    // The two warnings are on separate lines. In a result file they appear joined by a space (see
    // the replace below).
    const std::string layoutWarning =
        "Requested HALD 4 (64x64) does not fit 60x60. Using Auto Native 15 (58x59).\nFrame-fit "
        "HALD requires native LUT size 15. Ignoring requested 33.";
    const std::string spatialWarning = "LUT shows signs of spatial corruption. Check for blur, "
                                       "sharpen, or grain nodes in the pipeline.";
    // A horizontal blur over the first row, where the red ramp lies.
    const auto blurFirstRow = [](FloatImage& image) {
        // The unblurred row is copied first so that each average reads original neighbours, not
        // ones already blurred. At the edges the neighbour index is clamped to the row.
        const FloatImage original = image;
        for (int x = 0; x < image.width(); ++x)
            for (int c = 0; c < 3; ++c)
                image.pixel(x, 0)[c] =
                    (original.pixel(std::max(x - 1, 0), 0)[c] + original.pixel(x, 0)[c] +
                     original.pixel(std::min(x + 1, image.width() - 1), 0)[c]) /
                    3.0f;
    };
    const struct {
        const char* name;
        std::string request;
        OfxRectI frame;
        std::function<void(FloatImage&)> alter;
        std::string warning;
    } cases[] = {
        {"layout adapted", "HALD_LEVEL=4\n", OfxRectI{0, 0, 60, 60}, {}, layoutWarning},
        {"spatial effect", "LUT_QUALITY=17\n", small, blurFirstRow, spatialWarning},
    };
    for (const auto& c : cases) {
        // Each case runs twice: without an id the warning goes to the response file, and with one
        // it goes to the result file.
        for (const bool withId : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (withId ? " with id" : ""));
            const std::string path = outPath("warned.cube");
            writeRequest("OUTPUT_PATH=" + path + "\n" + c.request +
                         (withId ? "REQUEST_ID=" + requestId + "\n" : ""));
            Nodes n = nodes();
            ASSERT_EQ(capture(n, c.frame, {}, c.alter), kOfxStatOK);
            // A capture that raised a warning still writes the file, but its status starts with
            // "Warning: " instead of "Saved: ".
            EXPECT_EQ(n.lut->stringParam("status"), "Warning: " + path);
            EXPECT_FALSE(requestWaits());
            EXPECT_TRUE(readCube(path));
            if (withId) {
                std::string oneLine = c.warning;
                // A result file keeps one field per line, so the warning's newlines become spaces
                // there.
                std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
                EXPECT_EQ(readFile(resultPath(requestId)),
                          "REQUEST_ID=" + requestId + "\nSTATUS=success\nMESSAGE=" + oneLine +
                              "\nOUTPUT_PATH=" + path + "\n");
                EXPECT_FALSE(readFile(responsePath()));
            } else {
                EXPECT_EQ(readFile(responsePath()), c.warning);
            }
            // Both answer files are removed so the next run starts with neither. Removing a file
            // that does not exist is not an error for std::filesystem::remove.
            std::filesystem::remove(responsePath());
            std::filesystem::remove(resultPath(requestId));
        }
    }
}

// Each row: what goes wrong, and whether the capture answers (status "Error: " + message,
// the response file, the request deleted), only shows it, or does not happen at all (the
// request waits for a later render, "status" unchanged). The output is always the pass-through.
TEST_F(CaptureTest, FailuresAreShownAnsweredAndConsumedAsTheyMustBe) {
    const std::string out = outPath("failed.cube");
    // A plain file named "a-file" stands where the output folder would have to be created, so the
    // writer cannot make that folder.
    writeFile(scratch.path() / "a-file", "not a folder");
    const std::string blocked = scratch.file("a-file/failed.cube");
    const std::string base = "OUTPUT_PATH=" + out + "\nLUT_QUALITY=17\n";
    enum Outcome { NoCapture, ShownOnly, Answered };
    const struct {
        const char* name;
        std::string request;
        // alter runs after the source is set, so it can change the render request, change the
        // source image, or replace the source with nullptr.
        std::function<void(RenderRequest&, FloatImage&, Instance&)> alter;
        Outcome outcome;
        std::string message;
    } cases[] = {
        {"no source", base,
         [](RenderRequest&, FloatImage&, Instance& lut) { lut.setSourceImage(nullptr); }, NoCapture,
         ""},
        {"thumbnail", base, [](RenderRequest& r, FloatImage&, Instance&) { r.thumbnail = true; },
         NoCapture, ""},
        {"frame not recorded as ready",
         base + "REQUEST_ID=" + requestId + "\nREQUIRE_HALD_READY=1\n",
         [](RenderRequest& r, FloatImage&, Instance&) { r.time = 2.0; }, NoCapture, ""},
        {"id that is not a UUID", base + "REQUEST_ID=../../etc/x\n", {}, ShownOnly, invalidId},
        {"ready demanded without id", base + "REQUIRE_HALD_READY=yes\n", {}, Answered, invalidId},
        {"no layout fits",
         "OUTPUT_PATH=" + out + "\nLUT_QUALITY=100\n",
         {},
         Answered,
         "Resolution 96x64 is too small for 100x100x100 LUT."},
        {"window not starting at the origin", base,
         [](RenderRequest& r, FloatImage&, Instance&) {
             // The render window starts one column right of the origin, so the full pattern is not
             // in it.
             r.renderWindow = OfxRectI{1, 0, 96, 64};
         },
         Answered, notInFrame},
        {"source not starting at the origin", base,
         [](RenderRequest&, FloatImage& graded, Instance&) {
             // The copy starts at x = 5. Its first five columns hold no pattern, so the source
             // does not start at the origin.
             FloatImage shifted(OfxRectI{5, 0, 96, 64}, 0, 0, 0, 1);
             for (int y = 0; y < 64; ++y)
                 for (int x = 5; x < 96; ++x)
                     std::copy_n(graded.pixel(x, y), 4, shifted.pixel(x, y));
             graded = shifted;
         },
         Answered, notInFrame},
        {"abort mid-render", base,
         [](RenderRequest& r, FloatImage&, Instance&) { r.abortAfterRows = 10; }, Answered,
         interrupted},
        {"no output path", "LUT_QUALITY=17\n", {}, Answered, "No output path specified"},
        {"blank output path",
         "OUTPUT_PATH=\t\nLUT_QUALITY=17\n",
         {},
         Answered,
         "No output path specified"},
        {"NaN in the pattern", base,
         [](RenderRequest&, FloatImage& graded, Instance&) {
             // A single NaN in the green channel of one pattern pixel is enough to refuse the
             // whole capture.
             graded.pixel(40, 3)[1] = std::numeric_limits<float>::quiet_NaN();
         },
         Answered, incomplete},
        {"infinity in the pattern", base,
         [](RenderRequest&, FloatImage& graded, Instance&) {
             // On the 86 × 58 grid, row 57 at x = 10 is pixel 57 × 86 + 10 = 4912, the last of the
             // 17³ = 4913 points.
             graded.pixel(10, 57)[0] =
                 std::numeric_limits<float>::infinity(); // the last lattice point
         },
         Answered, incomplete},
        {"folder that cannot be made",
         "OUTPUT_PATH=" + blocked + "\nLUT_QUALITY=17\n",
         {},
         Answered,
         "Failed to write LUT file: " + blocked + " (" + scratch.file("a-file") +
             " is not a folder)"},
        {"NUL byte in a value",
         "OUTPUT_PATH=" + out + std::string(1, '\0') + "x\nLUT_QUALITY=17\n",
         {},
         Answered,
         "Request file " + requestPath() +
             ", line 1: OUTPUT_PATH holds a NUL byte; request "
             "refused"},
        {"precision the writer refuses",
         base + "DECIMAL_PRECISION=20\n",
         {},
         Answered,
         "Failed to write LUT file: " + out + " (decimal precision 20 is not from 1 to 16)"},
        {"precision that is no 32-bit number",
         base + "DECIMAL_PRECISION=99999999999\n",
         {},
         Answered,
         "Request file " + requestPath() +
             ", line 3: DECIMAL_PRECISION must be a whole number from -2147483648 to "
             "2147483647, got \"99999999999\"; request refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRequest(c.request);
        Nodes n = nodes();
        // The source is built here rather than through capture() so that alter can reach the
        // RenderRequest and the node before rendering.
        FloatImage graded = grade.applied(renderPattern(*n.hald, small));
        RenderRequest request;
        auto image = std::make_shared<FloatImage>(graded);
        n.lut->setSourceImage(image);
        if (c.alter) {
            c.alter(request, *image, *n.lut);
        }
        // The -1 fill would show any unwritten pixel.
        FloatImage output(small, -1, -1, -1, -1);
        // Every outcome, including a refused request, still returns kOfxStatOK from the render.
        ASSERT_EQ(n.lut->render(request, output), kOfxStatOK);

        // "Ready" is the status of a freshly opened node. It stays unchanged only when no capture
        // is attempted.
        EXPECT_EQ(n.lut->stringParam("status"),
                  c.outcome == NoCapture ? "Ready" : "Error: " + c.message);
        // Only an answered request is deleted; in the other two outcomes the request stays for a
        // later render.
        EXPECT_EQ(requestWaits(), c.outcome != Answered);
        EXPECT_EQ(readFile(responsePath()),
                  c.outcome == Answered ? std::optional(c.message) : std::nullopt);
        // No case in this table writes a result file, not even the ones that carry requestId.
        EXPECT_FALSE(readFile(resultPath(requestId)));
        EXPECT_FALSE(std::filesystem::exists(out));
        // A request left waiting, and any response, are removed so that each case starts from its
        // own request alone.
        std::filesystem::remove(requestPath());
        std::filesystem::remove(responsePath());
    }
}

TEST_F(CaptureTest, AFailedRequestWithAnIdGetsAnErrorResult) {
    writeRequest("OUTPUT_PATH=" + outPath("x.cube") + "\nLUT_QUALITY=17\nREQUEST_ID=" + requestId +
                 "\n");
    Nodes n = nodes();
    RenderRequest request;
    // The window starts one row down, so the pattern is not complete in the frame.
    request.renderWindow = OfxRectI{0, 1, 96, 64};
    ASSERT_EQ(capture(n, small, request), kOfxStatOK);
    // On an error the result file has STATUS=error, the message, and an empty OUTPUT_PATH.
    EXPECT_EQ(readFile(resultPath(requestId)), "REQUEST_ID=" + requestId +
                                                   "\nSTATUS=error\nMESSAGE=" + notInFrame +
                                                   "\nOUTPUT_PATH=\n");
    EXPECT_FALSE(readFile(responsePath()));
    EXPECT_FALSE(requestWaits());
    EXPECT_EQ(n.lut->stringParam("status"), std::string("Error: ") + notInFrame);
}

// A request that cannot be read is answered with the reason, like any refused request, instead
// of failing every render while the application waits in vain.
TEST_F(CaptureTest, AMalformedRequestIsAnsweredWithTheReason) {
    const std::string reason = "Request file " + requestPath() +
                               ", line 2: LUT_QUALITY must be a whole number from -2147483648 "
                               "to 2147483647, got \"x33\"; request refused";
    writeRequest("OUTPUT_PATH=" + outPath("x.cube") + "\nLUT_QUALITY=x33\n");
    Nodes n = nodes();
    // Both nodes read the same frame source. The HALD node renders first, and its render must not
    // fail on the malformed request.
    n.hald->setSourceImage(frameSource(small));
    n.lut->setSourceImage(frameSource(small));
    FloatImage output(small, -1, -1, -1, -1);
    EXPECT_EQ(n.hald->render({}, output), kOfxStatOK);
    EXPECT_EQ(n.lut->render({}, output), kOfxStatOK);
    // Even a request that cannot be read is deleted once it has been answered.
    EXPECT_FALSE(requestWaits());
    EXPECT_EQ(readFile(responsePath()), reason);
    EXPECT_EQ(n.lut->stringParam("status"), "Error: " + reason);
    EXPECT_FALSE(std::filesystem::exists(outPath("x.cube")));

    // With an id, in its result file.
    writeRequest("DECIMAL_PRECISION=99999999999\nREQUEST_ID=" + requestId +
                 "\nOUTPUT_PATH=" + outPath("x.cube") + "\n");
    EXPECT_EQ(n.lut->render({}, output), kOfxStatOK);
    const std::optional<std::string> result = readFile(resultPath(requestId));
    ASSERT_TRUE(result);
    // Only the start of the message is checked; the rest repeats the range wording shown above.
    EXPECT_NE(result->find("STATUS=error\nMESSAGE=Request file " + requestPath() +
                           ", line 1: DECIMAL_PRECISION must be"),
              std::string::npos)
        << *result;
    EXPECT_FALSE(requestWaits());
}

// REQUIRE_HALD_READY: the capture takes only a frame the HALD Generator drew completely for
// this request: same time, scale, field, view, window size and layout.
TEST_F(CaptureTest, ARequestThatDemandsAReadyFrameWaitsForOne) {
    const std::string path = outPath("ready.cube");
    writeRequest("OUTPUT_PATH=" + path + "\nLUT_QUALITY=17\nREQUEST_ID=" + requestId +
                 "\nREQUIRE_HALD_READY=true\n");
    Nodes n = nodes();
    const auto expectWaiting = [&] {
        EXPECT_TRUE(requestWaits());
        EXPECT_EQ(n.lut->stringParam("status"), "Ready");
        EXPECT_FALSE(readFile(resultPath(requestId)));
    };

    // Drawn only in part: not ready.
    RenderRequest partial;
    // The window covers only 40 of the 64 rows, so the HALD node does not draw the whole pattern.
    partial.renderWindow = OfxRectI{0, 0, 96, 40};
    FloatImage drawn = renderPattern(*n.hald, small, partial);
    n.lut->setSourceImage(std::make_shared<FloatImage>(grade.applied(drawn)));
    FloatImage output(small, -1, -1, -1, -1);
    // A default request renders at time 0 and scale 1, but the frame drawn for it is only partial.
    ASSERT_EQ(n.lut->render({}, output), kOfxStatOK);
    expectWaiting();

    // Drawn whole at time 0, captured at time 1 or at another scale: not the same frame.
    drawn = renderPattern(*n.hald, small);
    n.lut->setSourceImage(std::make_shared<FloatImage>(grade.applied(drawn)));
    RenderRequest later;
    later.time = 1.0;
    ASSERT_EQ(n.lut->render(later, output), kOfxStatOK);
    RenderRequest rescaled;
    rescaled.renderScale = {0.5, 0.5};
    ASSERT_EQ(n.lut->render(rescaled, output), kOfxStatOK);
    expectWaiting();

    // The frame that was drawn.
    ASSERT_EQ(n.lut->render({}, output), kOfxStatOK);
    EXPECT_FALSE(requestWaits());
    EXPECT_EQ(n.lut->stringParam("status"), "Saved: " + path);
    EXPECT_EQ(readFile(resultPath(requestId)),
              "REQUEST_ID=" + requestId + "\nSTATUS=success\nMESSAGE=\nOUTPUT_PATH=" + path + "\n");
    expectGradedCube(path, 17, 0.0f);
}

// The application may replace the request at any moment; the replaced request is never answered
// or deleted, and no .cube file lands for it.
TEST_F(CaptureTest, ARequestReplacedDuringTheCaptureIsNeitherAnsweredNorDeleted) {
    const std::string path = outPath("replaced.cube");
    const std::string request = "OUTPUT_PATH=" + path + "\nLUT_QUALITY=17\n";
    const std::string replacement = "OUTPUT_PATH=" + outPath("newer.cube") + "\nLUT_QUALITY=33\n";

    // How many times a whole capture asks the host whether to abort: the last time is the
    // commit check just before the .cube file is renamed into place.
    writeRequest("OUTPUT_PATH=" + outPath("dry-run.cube") + "\nLUT_QUALITY=17\n");
    Nodes n = nodes();
    ASSERT_EQ(capture(n, small), kOfxStatOK);
    ASSERT_TRUE(std::filesystem::exists(outPath("dry-run.cube")));
    const long queries = n.lut->abortQueries();
    // Reset after the dry run's "Saved: ", so the first case can expect "Ready".
    n.lut->setParam("status", std::string("Ready"));

    const struct {
        const char* name;
        long query; // the abort query during which the application replaces the request
        std::string status;
    } cases[] = {
        {"while the source passes through", 1, "Ready"},
        {"just before the rename", queries,
         "Error: Failed to write LUT file: " + path +
             " (the capture was interrupted or its request changed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRequest(request);
        RenderRequest render;
        // The callback rewrites the request while the render is under way, at the chosen query.
        render.onAbortQuery = [&](long query) {
            if (query == c.query)
                writeRequest(replacement);
        };
        ASSERT_EQ(capture(n, small, render), kOfxStatOK);
        EXPECT_EQ(n.lut->stringParam("status"), c.status);
        // The replacement request must still be there, untouched.
        EXPECT_EQ(readFile(requestPath()), replacement);
        EXPECT_FALSE(readFile(responsePath()));
        EXPECT_FALSE(std::filesystem::exists(path));
        // No temporary file with this prefix may remain after an interrupted write.
        for (const std::string& name : zv::test::namesIn(scratch.path()))
            EXPECT_EQ(name.find(".zelovantis-"), std::string::npos) << name;
    }
}

} // namespace

// Another local user made a folder under our name in the shared temporary folder before us (as
// root the test hands it to uid 65534; otherwise a link stands there). Both modes still draw and
// pass the picture through; nothing is captured and "status" says which folder was refused.
TEST_F(CaptureTest, AFolderPlantedInTheSharedTemporaryFolderStopsCapturesOnly) {
    const std::filesystem::path shared = scratch.path() / "shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    // The planted name is the one these nodes derive from our own uid.
    const std::filesystem::path planted = shared / ("zelovantis-" + std::to_string(::getuid()));
    if (::getuid() == 0) {
        std::filesystem::create_directory(planted);
        ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    } else {
        std::filesystem::create_directory_symlink(scratch.path(), planted);
    }
    writeFile(shared / "mireth_request.tmp", "OUTPUT_PATH=" + outPath("x.cube") + "\n");
    zv::test::TempFolderOverride sharedTmp(shared.string());
    // The runtime folder variable is saved and unset for this test, then restored at the end.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> savedRuntime =
        runtime ? std::optional<std::string>(runtime) : std::nullopt;
    ::unsetenv("XDG_RUNTIME_DIR");

    Nodes n = nodes({{"lutQuality", 0}});
    FloatImage drawn = renderPattern(*n.hald, small);
    // The HALD node still draws the 17-point grid despite the refused folder; an empty string
    // means no mismatch.
    EXPECT_EQ(
        patternMismatches(drawn, zv::test::Pattern::grid(17, 86, 58), frameSource(small).get()),
        "");
    ASSERT_EQ(capture(n, small), kOfxStatOK);
    EXPECT_EQ(lutOutput.pixels, gradedSource->pixels);
    for (Instance* node : {n.hald.get(), n.lut.get()}) {
        const std::string status = node->stringParam("status");
        // Both nodes name the refused folder at the start of their status, on a single line.
        EXPECT_EQ(status.rfind("Error: Temporary folder " + planted.string() + " refused: ", 0), 0u)
            << status;
        EXPECT_EQ(status.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(outPath("x.cube")));
    // The request in the shared folder is neither answered nor deleted.
    EXPECT_TRUE(std::filesystem::exists(shared / "mireth_request.tmp"));
    if (savedRuntime)
        ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
}
