// The "HALD Generator" render through the real bundle: the pattern of every layout at the
// frame's origin, the source around it, the status it shows, and what it does for thumbnails,
// partial windows and aborts.

#include "CaptureFixture.h"

using zv::ofxhost::FloatImage;
using zv::ofxhost::RenderRequest;
using zv::test::Pattern;

namespace {

const OfxRectI hd{0, 0, 1920, 1080};

class HaldGeneratorTest : public zv::test::CaptureFixture {
protected:
    // Renders the frame and checks the pattern, the source around it and the status.
    void expectDrawn(const zv::ofxhost::ParamValues& params, const std::string& request,
                     OfxRectI frame, const Pattern& pattern, const std::string& status) {
        std::filesystem::remove(requestPath());
        if (!request.empty())
            writeRequest(request);
        auto node = open(params);
        ASSERT_TRUE(node);
        const auto source = frameSource(frame);
        node->setSourceImage(source);
        FloatImage out(frame, -1, -1, -1, -1);
        ASSERT_EQ(node->render(RenderRequest{}, out), kOfxStatOK);
        EXPECT_EQ(patternMismatches(out, pattern, source.get()), "");
        EXPECT_EQ(node->stringParam("status"), status);
    }
};

TEST_F(HaldGeneratorTest, DrawsEachFrameFitPresetAtTheOriginWithTheSourceAroundIt) {
    const struct {
        int quality;
        Pattern pattern;
    } presets[] = {
        {0, Pattern::grid(17, 94, 53)},     {1, Pattern::grid(33, 253, 143)},
        {2, Pattern::grid(64, 683, 384)},   {3, Pattern::grid(65, 699, 393)},
        {4, Pattern::grid(100, 1334, 750)},
    };
    for (const auto& p : presets) {
        SCOPED_TRACE(p.pattern.cubeSize);
        expectDrawn({{"lutQuality", p.quality}}, "", hd, p.pattern, "Ready");
    }
    // 127 only comes from a request; its numbers win over the choice.
    SCOPED_TRACE(127);
    expectDrawn({{"lutQuality", 0}}, "OUTPUT_PATH=/x.cube\nLUT_QUALITY=127\n", hd,
                Pattern::grid(127, 1909, 1074), "Ready");
}

TEST_F(HaldGeneratorTest, DrawsSquareLevelsWhereTheyFitAndAdaptsTheOthersWithAWarning) {
    // Each in a frame a little larger than the square, so the source shows right of and below it.
    for (int level = 4; level <= 12; level += level < 10 ? 1 : 2) {
        SCOPED_TRACE(level);
        const int side = level * level * level;
        expectDrawn({}, "HALD_LEVEL=" + std::to_string(level) + "\n",
                    OfxRectI{0, 0, side + 5, side + 3}, Pattern::squareOf(level), "Ready");
    }

    // Too large for the frame: the largest frame-fit grid of at most N (and 127), named in the
    // warning, and then extracted at its native size instead of the "lutSize" choice.
    const struct {
        int level;
        Pattern pattern;
        std::string warning;
    } adapted[] = {
        {11, Pattern::grid(121, 1775, 999),
         "Requested HALD 11 (1331x1331) does not fit 1920x1080. Using Auto Native 121 "
         "(1775x999).\nFrame-fit HALD requires native LUT size 121. Ignoring requested 33."},
        {16, Pattern::grid(127, 1909, 1074),
         "Requested HALD 16 (4096x4096) does not fit 1920x1080. Using Auto Native 127 "
         "(1909x1074).\nFrame-fit HALD requires native LUT size 127. Ignoring requested 33."},
    };
    for (const auto& a : adapted) {
        SCOPED_TRACE(a.level);
        expectDrawn({}, "HALD_LEVEL=" + std::to_string(a.level) + "\n", hd, a.pattern,
                    "Warning: " + a.warning);
    }
    // The same through the choices: "Advanced...", level 12, the default size.
    SCOPED_TRACE("choices");
    expectDrawn({{"lutQuality", 5}, {"haldLevel", 3}}, "", hd, Pattern::grid(127, 1909, 1074),
                "Warning: Requested HALD 12 (1728x1728) does not fit 1920x1080. Using Auto "
                "Native 127 (1909x1074).\nFrame-fit HALD requires native LUT size 127. Ignoring "
                "requested 33.");
}

TEST_F(HaldGeneratorTest, WithoutALayoutShowsTheErrorAndPassesTheSourceThrough) {
    auto node = open({{"lutQuality", 5}, {"haldLevel", 5}});
    ASSERT_TRUE(node);
    const OfxRectI tiny{0, 0, 1, 1};
    const auto source = frameSource(tiny);
    node->setSourceImage(source);
    FloatImage out(tiny, -1, -1, -1, -1);
    ASSERT_EQ(node->render(RenderRequest{}, out), kOfxStatOK);
    EXPECT_EQ(node->stringParam("status"), "Error: Frame is too small for Auto Native HALD.");
    EXPECT_EQ(patternMismatches(out, Pattern{}, source.get()), "");
}

TEST_F(HaldGeneratorTest, ThumbnailsDrawTheSameButLeaveTheStatusAlone) {
    auto node = open({{"lutQuality", 5}, {"haldLevel", 3}});
    ASSERT_TRUE(node);
    const OfxRectI frame{0, 0, 200, 120};
    node->setSourceImage(frameSource(frame));
    FloatImage out(frame, -1, -1, -1, -1);
    RenderRequest thumbnail;
    thumbnail.thumbnail = true;
    ASSERT_EQ(node->render(thumbnail, out), kOfxStatOK);
    EXPECT_EQ(node->stringParam("status"), "Ready");
    FloatImage normal(frame, -1, -1, -1, -1);
    ASSERT_EQ(node->render(RenderRequest{}, normal), kOfxStatOK);
    EXPECT_EQ(out.pixels, normal.pixels);
    EXPECT_EQ(node->stringParam("status").rfind("Warning: Requested HALD 12", 0), 0u);
}

TEST_F(HaldGeneratorTest, DrawsOnlyWhatTheWindowCoversAtAbsolutePositions) {
    auto node = open({{"lutQuality", 0}});
    ASSERT_TRUE(node);
    const Pattern pattern = Pattern::grid(17, 94, 53);
    const auto source = frameSource(hd);
    node->setSourceImage(source);
    FloatImage out(hd, -1, -1, -1, -1);
    RenderRequest request;
    request.renderWindow = OfxRectI{1, 0, 1920, 1080};
    ASSERT_EQ(node->render(request, out), kOfxStatOK);
    // Column 0 is outside the window and untouched; the rest is where a full render puts it.
    FloatImage full(hd, -1, -1, -1, -1);
    ASSERT_EQ(node->render(RenderRequest{}, full), kOfxStatOK);
    EXPECT_EQ(patternMismatches(full, pattern, source.get()), "");
    for (int y = 0; y < 1080; ++y)
        std::copy_n(out.pixel(0, y), 4, full.pixel(0, y));
    EXPECT_EQ(out.pixels, full.pixels);
    EXPECT_EQ(out.pixel(0, 0)[0], -1.0f);
}

TEST_F(HaldGeneratorTest, WithoutASourceDrawsThePatternOnOpaqueBlack) {
    auto node = open({{"lutQuality", 1}});
    ASSERT_TRUE(node);
    FloatImage out(hd, -1, -1, -1, -1);
    ASSERT_EQ(node->render(RenderRequest{}, out), kOfxStatOK);
    EXPECT_EQ(patternMismatches(out, Pattern::grid(33, 253, 143), nullptr), "");
}

TEST_F(HaldGeneratorTest, StopsDrawingWhenTheHostAborts) {
    host.setCpuCount(4);
    auto node = open({{"lutQuality", 5}, {"haldLevel", 1}});
    ASSERT_TRUE(node);
    const OfxRectI frame{0, 0, 512, 512};
    node->setSourceImage(frameSource(frame));
    FloatImage out(frame, -1, -1, -1, -1);
    RenderRequest request;
    request.abortAfterRows = 100;
    ASSERT_EQ(node->render(request, out), kOfxStatOK);
    long untouched = 0;
    for (int y = 0; y < 512; ++y)
        untouched += out.pixel(0, y)[3] == -1.0f ? 1 : 0;
    EXPECT_EQ(untouched, 512 - 100);
}

} // namespace
