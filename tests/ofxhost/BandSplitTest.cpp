// The host's multi-thread suite as the plug-in's image processor uses it: how a render window
// is cut into bands, that bands really run on several threads, and that abort stops them.

#include "testing/ofxhost/OfxHost.h"
#include "tests/ScopedEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace zv::ofxhost;

namespace {

class BandSplitTest : public ::testing::Test {
protected:
    // A "LUT Generator" node, which passes its source through; it looks for requests in a
    // private folder of this test, where none ever appears.
    void SetUp() override {
        std::string folder = (std::filesystem::temp_directory_path() / "zv-bands-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        tempFolder = folder;
        environment.set("TMPDIR", folder);
        bundle = host.loadBundle(ZV_PLUGIN_BUNDLE_DIR, error);
        ASSERT_TRUE(bundle) << error;
        node = bundle->plugin(0).createInstance(kOfxImageEffectContextFilter, {{"mode", 1}}, error);
        ASSERT_TRUE(node) << error;
    }
    void TearDown() override {
        node.reset();
        std::error_code ignored;
        std::filesystem::remove_all(tempFolder, ignored);
    }

    // A source whose pixel (x, y) holds (x, y, 0, 1), so any misplaced row shows.
    static std::shared_ptr<FloatImage> ramp(OfxRectI bounds) {
        auto image = std::make_shared<FloatImage>(bounds, 0, 0, 0, 1);
        for (int y = bounds.y1; y < bounds.y2; ++y) {
            for (int x = bounds.x1; x < bounds.x2; ++x) {
                image->pixel(x, y)[0] = float(x);
                image->pixel(x, y)[1] = float(y);
            }
        }
        return image;
    }

    static int rowsCopied(const FloatImage& out, const FloatImage& source) {
        int rows = 0;
        for (int y = out.bounds.y1; y < out.bounds.y2; ++y) {
            bool copied = true;
            for (int x = out.bounds.x1; x < out.bounds.x2; ++x) {
                copied = copied && out.pixel(x, y)[0] == source.pixel(x, y)[0] &&
                         out.pixel(x, y)[1] == source.pixel(x, y)[1];
            }
            rows += copied ? 1 : 0;
        }
        return rows;
    }

    std::filesystem::path tempFolder;
    // The next test of the binary must find the folder it had.
    zv::test::ScopedEnvironment environment;
    Host host;
    std::string error;
    std::unique_ptr<Bundle> bundle;
    std::unique_ptr<Instance> node;
};

TEST_F(BandSplitTest, CutsTheWindowIntoAboutOneBandPer4096Pixels) {
    const struct {
        OfxRectI window;
        unsigned cpus;
        unsigned bands; // 1: no call of the multi-thread suite at all
    } cases[] = {
        {{0, 0, 1920, 1080}, 4, 4}, // capped by the CPU count
        {{0, 0, 64, 64}, 8, 1},     // exactly one band's worth of pixels
        {{0, 0, 64, 128}, 8, 2},    // two
        {{0, 0, 8192, 3}, 8, 3},    // at most 4096 columns count per row
        {{0, 0, 2047, 2}, 8, 1},    // under one band's worth stays on the calling thread
        {{-5, -7, 200, 100}, 3, 3}, // negative origins count the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x2 - c.window.x1 << "x"
                                        << c.window.y2 - c.window.y1 << " on " << c.cpus);
        host.setCpuCount(c.cpus);
        host.clearThreadRuns();
        auto source = ramp(c.window);
        node->setSourceImage(source);
        FloatImage out(c.window, -1, -1, -1, -1);
        ASSERT_EQ(node->render(RenderRequest{}, out), kOfxStatOK);
        EXPECT_EQ(rowsCopied(out, *source), out.height());
        const auto runs = host.threadRuns();
        if (c.bands == 1) {
            EXPECT_TRUE(runs.empty());
        } else {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].requested, c.bands);
            EXPECT_EQ(runs[0].threads.size(), c.bands); // each band on a thread of its own
        }
    }
}

TEST_F(BandSplitTest, RendersNothingForAWindowThatIsEmptyOrLeavesTheOutput) {
    host.setCpuCount(4);
    node->setSourceImage(ramp(OfxRectI{0, 0, 64, 64}));
    for (OfxRectI window :
         {OfxRectI{10, 10, 10, 40}, OfxRectI{0, 0, 65, 64}, OfxRectI{-1, 0, 64, 64}}) {
        FloatImage out(OfxRectI{0, 0, 64, 64}, -1, -1, -1, -1);
        RenderRequest request;
        request.renderWindow = window;
        ASSERT_EQ(node->render(request, out), kOfxStatOK);
        EXPECT_EQ(out.pixel(10, 10)[0], -1.0f);
        EXPECT_EQ(out.pixel(63, 63)[0], -1.0f);
    }
}

TEST_F(BandSplitTest, StopsEveryBandOnceTheHostAsksToAbort) {
    host.setCpuCount(4);
    const OfxRectI bounds{0, 0, 256, 400};
    auto source = ramp(bounds);
    node->setSourceImage(source);
    FloatImage out(bounds, -1, -1, -1, -1);
    RenderRequest request;
    request.abortAfterRows = 37;
    ASSERT_EQ(node->render(request, out), kOfxStatOK);
    ASSERT_EQ(host.threadRuns().size(), 1u);
    EXPECT_EQ(host.threadRuns()[0].threads.size(), 4u);
    // One abort query per row: exactly the rows answered "go on" were written, the rest of
    // the window is untouched, and each of the four bands asked once more and stopped.
    EXPECT_EQ(rowsCopied(out, *source), 37);
    int untouched = 0;
    for (int y = 0; y < 400; ++y) {
        untouched += out.pixel(0, y)[0] == -1.0f ? 1 : 0;
    }
    EXPECT_EQ(untouched, 400 - 37);
    EXPECT_EQ(node->abortQueries(), 37 + 4);
}

} // namespace
