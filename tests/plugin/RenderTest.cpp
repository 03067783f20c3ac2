// What the effect answers about rendering, and the "LUT Generator" render without a request,
// which passes the source through.

#include "BundleFixture.h"

#include <memory>

using zv::ofxhost::FloatImage;
using zv::ofxhost::RenderRequest;

namespace {

// Uses the fixture unchanged; each test opens its own node.
class RenderTest : public BundleFixture {};

// Both modes at two times answer ReplyDefault, so the host renders the node and computes the
// region itself.
TEST_F(RenderTest, IsNeverAnIdentityAndLeavesTheRegionToTheHost) {
    auto node = open();
    ASSERT_TRUE(node);
    for (int mode : {0, 1}) {
        node->setParam("mode", mode);
        for (double time : {0.0, 12.5}) {
            RenderRequest request;
            request.time = time;
            request.renderWindow = OfxRectI{0, 0, 16, 16};
            std::string clip;
            OfxTime identityTime = 0;
            EXPECT_EQ(node->isIdentity(request, clip, identityTime), kOfxStatReplyDefault);
            // A sentinel rectangle: two of its corners are checked afterwards to show the effect
            // left it unchanged.
            OfxRectD rod{1, 2, 3, 4};
            EXPECT_EQ(node->regionOfDefinition(time, {1, 1}, rod), kOfxStatReplyDefault);
            EXPECT_EQ(rod.x1, 1);
            EXPECT_EQ(rod.y2, 4);
        }
    }
}

// The source covers x 2 to 7 and y 0 to 3, and the window covers x 1 to 8 and y 0 to 2, as
// end-exclusive bounds. Out is prefilled with -1 so untouched pixels can be seen.
TEST_F(RenderTest, PassesTheSourceThroughAndFillsWhereThereIsNone) {
    auto node = open({{"mode", 1}});
    ASSERT_TRUE(node);
    auto source = std::make_shared<FloatImage>(OfxRectI{2, 0, 8, 4}, 0.25f, 0.5f, 0.75f, 0.5f);
    source->pixel(3, 1)[0] = 9.0f;
    node->setSourceImage(source);
    FloatImage out(OfxRectI{0, 0, 10, 4}, -1, -1, -1, -1);
    RenderRequest request;
    request.renderWindow = OfxRectI{1, 0, 9, 3};
    ASSERT_EQ(node->render(request, out), kOfxStatOK);
    // Pixel (5, 3) below is left untouched because y2 = 3 excludes row 3.
    EXPECT_EQ(out.pixel(0, 0)[0], -1.0f); // outside the window
    EXPECT_EQ(out.pixel(5, 3)[0], -1.0f);
    // x = 1 lies in the window but left of the source's x1 = 2; x = 8 on the right lies past the
    // source's x2 = 8.
    EXPECT_EQ(out.pixel(1, 0)[3], 1.0f); // no source pixel: opaque black
    EXPECT_EQ(out.pixel(1, 0)[0], 0.0f);
    EXPECT_EQ(out.pixel(8, 2)[3], 1.0f);
    // The 9.0 written above comes through unclamped, and the 0.5 alpha below is kept rather than
    // forced to 1.
    EXPECT_EQ(out.pixel(3, 1)[0], 9.0f);
    EXPECT_EQ(out.pixel(7, 2)[1], 0.5f);
    EXPECT_EQ(out.pixel(7, 2)[3], 0.5f);
    // Every image fetched during the render must have been released again.
    EXPECT_EQ(host.liveImages(), 0u);
}

// No source image is set, so every pixel in the render window comes out (0, 0, 0, 1).
TEST_F(RenderTest, WithoutASourceRendersOpaqueBlack) {
    auto node = open({{"mode", 1}});
    ASSERT_TRUE(node);
    FloatImage out(OfxRectI{0, 0, 4, 4}, -1, -1, -1, -1);
    ASSERT_EQ(node->render(RenderRequest{}, out), kOfxStatOK);
    // Steps one RGBA pixel at a time, checking red and alpha.
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
        EXPECT_EQ(out.pixels[i], 0.0f);
        EXPECT_EQ(out.pixels[i + 3], 1.0f);
    }
}

// Failures leave through the support library's entry point as statuses.
TEST_F(RenderTest, ReportsAnOutputItCannotUseAsAStatus) {
    // The node starts in mode 0 ("HALD Generator") with a connected 4x4 source.
    auto node = open();
    ASSERT_TRUE(node);
    node->setSourceImage(std::make_shared<FloatImage>(OfxRectI{0, 0, 4, 4}, 1, 1, 1, 1));
    FloatImage out(OfxRectI{0, 0, 4, 4}, -1, -1, -1, -1);

    // Without an output image the "HALD Generator" has no handle to draw on; the "LUT
    // Generator" simply fails.
    RenderRequest withheld;
    // The host withholds the output image, so the effect gets no handle to it.
    withheld.deliverOutput = false;
    EXPECT_EQ(node->render(withheld, out), kOfxStatErrBadHandle);
    node->setParam("mode", 1);
    EXPECT_EQ(node->render(withheld, out), kOfxStatFailed);

    // A byte-depth output clip is refused before anything is drawn: out keeps its -1 fill and no
    // image stays fetched.
    node->clipProperties("Output").setString(kOfxImageEffectPropPixelDepth, kOfxBitDepthByte);
    EXPECT_EQ(node->render(RenderRequest{}, out), kOfxStatErrUnsupported);
    EXPECT_EQ(out.pixels[0], -1.0f);
    EXPECT_EQ(host.liveImages(), 0u);
}

} // namespace
