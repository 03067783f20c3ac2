// The "Save LUT" button through the real bundle: it reads the graded pattern from the node's
// source image, writes the .cube file to "outputPath", and reports only through "status" and
// host warning messages; no request file plays a part.

#include "CaptureFixture.h"

#include <limits>

using zv::ofxhost::FloatImage;
using zv::ofxhost::Instance;
using zv::ofxhost::Message;
using zv::ofxhost::ParamValues;
using zv::test::readCube;
using zv::test::readFile;
using zv::test::writeFile;

namespace {

// Each case builds a source the way a host would see it: render the HALD pattern, then grade it
// with the fixture's grade.
class SaveLutTest : public zv::test::CaptureFixture {
protected:
    // The graded pattern of a HALD Generator with these choices over a frame.
    std::shared_ptr<FloatImage> gradedPattern(OfxRectI frame, const ParamValues& params) {
        // Opens a HALD Generator node with these choices and renders its pattern over frame, so
        // the pattern size follows the frame and the LUT size chosen.
        auto hald = open(params);
        return std::make_shared<FloatImage>(grade.applied(renderPattern(*hald, frame)));
    }

    // Pressing the button is an edit of "saveLut" with no value, and the returned status is that
    // edit's answer.
    static OfxStatus press(Instance& node) { return node.editParam("saveLut", std::monostate{}); }

    // A warning-level host message carrying this text; the middle field is left empty.
    static Message warning(const std::string& text) { return {kOfxMessageWarning, "", text}; }
};

// lutQuality 0 selects 17x17x17 on both the generated pattern and the saving node, so the saved
// table must equal the graded lattice at 17.
TEST_F(SaveLutTest, WritesTheGradedPatternOfTheSourceToTheTrimmedPath) {
    const std::string path = scratch.file("saved");
    // The surrounding spaces and tab must be trimmed, and ".cube" appended, as the expected status
    // and file name below show.
    auto node = open({{"mode", 1},
                      {"lutQuality", 0},
                      {"decimalPrecision", 16},
                      {"outputPath", " \t" + path + "  "}});
    ASSERT_TRUE(node);
    node->setSourceImage(gradedPattern(OfxRectI{0, 0, 1920, 1080}, {{"lutQuality", 0}}));
    // A waiting request is none of the button's business.
    const std::string request =
        "OUTPUT_PATH=" + scratch.file("request.cube") + "\nLUT_QUALITY=33\n";
    // The request file is written only to show that pressing leaves it byte for byte unchanged and
    // never writes its OUTPUT_PATH.
    writeRequest(request);
    ASSERT_EQ(press(*node), kOfxStatOK);

    EXPECT_EQ(node->stringParam("status"), "Saved: " + path + ".cube");
    EXPECT_TRUE(node->messages().empty());
    const auto cube = readCube(path + ".cube");
    ASSERT_TRUE(cube);
    ASSERT_EQ(cube->size, 17);
    EXPECT_EQ(cube->table, grade.lattice(17));
    // The title line must be the first line of the file, with the default title from the parameter
    // table.
    EXPECT_EQ(cube->text.rfind("TITLE \"Custom LUT\"\n", 0), 0u);
    EXPECT_EQ(readFile(requestPath()), request);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("request.cube")));
    EXPECT_EQ(host.liveImages(), 0u);
}

TEST_F(SaveLutTest, ShowsEachOutcomeAndWarnsTheHostWhereItMust) {
    const std::string path = scratch.file("button.cube");
    // A regular file where a folder is expected, so the path "a-file/x.cube" used below cannot be
    // created.
    writeFile(scratch.path() / "a-file", "not a folder");
    const OfxRectI frame{0, 0, 96, 64};
    const auto pattern = gradedPattern(frame, {{"lutQuality", 0}});

    const std::string layoutWarning =
        "Requested HALD 4 (64x64) does not fit 60x60. Using Auto Native 15 (58x59).\nFrame-fit "
        "HALD requires native LUT size 15. Ignoring requested 33.";
    const std::string spatialWarning = "LUT shows signs of spatial corruption. Check for blur, "
                                       "sharpen, or grain nodes in the pipeline.";
    // "Advanced..." (index 5) with "Level 4 (64x64)" on a 60x60 frame: this layout does not fit,
    // so the generator falls back and the saver must repeat the layoutWarning.
    auto adapted = gradedPattern(OfxRectI{0, 0, 60, 60}, {{"lutQuality", 5}, {"haldLevel", 0}});
    auto blurred = std::make_shared<FloatImage>(*pattern);
    // Replaces pixels 1 to 19 of row 0 with the average of each pixel and its two neighbours,
    // imitating a blur along the row.
    for (int x = 1; x < 20; ++x)
        for (int c = 0; c < 3; ++c)
            blurred->pixel(x, 0)[c] = (pattern->pixel(x - 1, 0)[c] + pattern->pixel(x, 0)[c] +
                                       pattern->pixel(x + 1, 0)[c]) /
                                      3.0f;
    auto withNan = std::make_shared<FloatImage>(*pattern);
    withNan->pixel(3, 0)[2] = std::numeric_limits<float>::quiet_NaN();
    // The right size, but its bounds start at x = -10, not 0.
    auto shifted = std::make_shared<FloatImage>(OfxRectI{-10, 0, 86, 64}, 0.5f, 0.5f, 0.5f, 1);
    // Too small to hold a 17x17x17 pattern.
    auto tiny = std::make_shared<FloatImage>(OfxRectI{0, 0, 8, 8}, 0.5f, 0.5f, 0.5f, 1);

    const struct {
        const char* name;
        ParamValues params;
        std::shared_ptr<FloatImage> source; // nullptr: not connected
        // Runs after the source is set and before the press; an empty function skips this step.
        std::function<void(Instance&)> prepare;
        std::string status;
        std::vector<Message> messages;
    } cases[] = {
        {"no output path",
         {{"outputPath", std::string(" ")}},
         pattern,
         {},
         "Error: No output path specified",
         {}},
        {"source not connected", {}, nullptr, {}, "Error: No source connected", {}},
        {"no source image delivered",
         {},
         nullptr,
         [](Instance& node) {
             // Marks the source connected without giving it an image, so the fetch during the
             // press finds nothing.
             node.clipProperties("Source").setInt(kOfxImageClipPropConnected, 1);
         },
         "Error: Could not fetch source image",
         {}},
        {"layout does not fit",
         {},
         tiny,
         {},
         "Error: Resolution 8x8 is too small for 17x17x17 LUT.",
         {warning("Resolution 8x8 is too small for 17x17x17 LUT.")}},
        {"bounds not starting at the origin",
         {},
         shifted,
         {},
         "Error: Image bounds don't start at origin",
         {}},
        {"abort before reading",
         {},
         pattern,
         [](Instance& node) { node.setAbortAfter(0); },
         "Error: Capture interrupted",
         {}},
        {"abort while writing",
         {},
         pattern,
         [](Instance& node) { node.setAbortAfter(1); },
         "Error: Capture interrupted",
         {}},
        {"NaN in the pattern", {}, withNan, {}, "Error: Failed to extract LUT", {}},
        {"file cannot be written",
         {{"outputPath", scratch.file("a-file/x.cube")}},
         pattern,
         {},
         "Error: Failed to write file",
         {}},
        {"written", {}, pattern, {}, "Saved: " + path, {}},
        {"written, layout adapted",
         {{"lutQuality", 5}, {"haldLevel", 0}},
         adapted,
         {},
         "Warning: " + path,
         {warning(layoutWarning)}},
        {"written, spatial effect", {}, blurred, {}, "Warning: " + path, {warning(spatialWarning)}},
    };
    // Each case opens a fresh node, so no state carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file from the previous case so the existence check below reflects this case
        // alone.
        std::filesystem::remove(path);
        // Base choices for every case; each case's own values then override them by name.
        ParamValues params{{"mode", 1}, {"lutQuality", 0}, {"outputPath", path}};
        for (const auto& [name, value] : c.params)
            params[name] = value;
        auto node = open(params);
        ASSERT_TRUE(node);
        if (c.source)
            node->setSourceImage(c.source);
        if (c.prepare)
            c.prepare(*node);
        // The press answers kOfxStatOK even when saving fails; outcomes show only in "status" and
        // the host messages.
        ASSERT_EQ(press(*node), kOfxStatOK);
        EXPECT_EQ(node->stringParam("status"), c.status);
        EXPECT_EQ(node->messages(), c.messages);
        // The file must exist exactly when the status does not start with "Error", so both
        // "Warning" outcomes still write it.
        EXPECT_EQ(std::filesystem::exists(path), c.status.rfind("Error", 0) != 0);
    }
    // Images fetched by all twelve presses must have been released.
    EXPECT_EQ(host.liveImages(), 0u);
}

} // namespace
