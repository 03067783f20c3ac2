// Renders on several host threads at once: two "LUT Generator" nodes that see the same request
// answer it once, and the readiness registry stands renders that record and look up together.
// The ThreadSanitizer build runs these too.

#include "CaptureFixture.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <latch>
#include <thread>

using zv::ofxhost::FloatImage;
using zv::ofxhost::Instance;
using zv::ofxhost::RenderRequest;
using zv::test::readFile;

namespace {

const OfxRectI frame{0, 0, 320, 200};

std::string requestIdFor(int round) {
    char id[40];
    std::snprintf(id, sizeof id, "1b4e28ba-2fa1-11d2-883f-0016d3cca4%02x", round);
    return id;
}

class ConcurrentCaptureTest : public zv::test::CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        host.setCpuCount(4);              // each render also splits its rows over four threads
        hald = open({{"lutQuality", 0}}); // the 17-point grid the requests ask for
        graded = std::make_shared<FloatImage>(grade.applied(renderPattern(*hald, frame)));
        for (auto& node : luts) {
            node = open({{"mode", 1}});
            node->setSourceImage(graded);
        }
    }
    void TearDown() override {
        hald.reset();
        for (auto& node : luts)
            node.reset();
    }

    // Writes request number `number` for a .cube file of that name; both LUT nodes start out
    // showing "Ready". The request's id.
    std::string newRequest(const std::string& name, int number, const std::string& more = "") {
        const std::string id = requestIdFor(number);
        writeRequest("OUTPUT_PATH=" + scratch.file(name) + "\nLUT_QUALITY=17\nREQUEST_ID=" + id +
                     "\n" + more);
        for (auto& node : luts)
            node->setParam("status", std::string("Ready"));
        return id;
    }

    // How many of the LUT nodes show each status.
    int showing(const std::string& status) const {
        int count = 0;
        for (const auto& node : luts)
            count += node->stringParam("status") == status ? 1 : 0;
        return count;
    }

    void expectAnsweredOnce(const std::string& path, const std::string& id) {
        EXPECT_EQ(showing("Saved: " + path), 1);
        EXPECT_EQ(showing("Ready"), 1);
        EXPECT_FALSE(requestWaits());
        EXPECT_EQ(readFile(resultPath(id)),
                  "REQUEST_ID=" + id + "\nSTATUS=success\nMESSAGE=\nOUTPUT_PATH=" + path + "\n");
        EXPECT_TRUE(zv::test::readCube(path));
        for (const std::string& name : zv::test::namesIn(scratch.path()))
            EXPECT_EQ(name.find(".zelovantis-"), std::string::npos) << name;
    }

    std::unique_ptr<Instance> hald;
    std::shared_ptr<FloatImage> graded; // the pattern drawn by hald, then graded
    std::array<std::unique_ptr<Instance>, 2> luts;
};

TEST_F(ConcurrentCaptureTest, TwoLutGeneratorsRenderingOneFrameAnswerItOnce) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "round-" + std::to_string(round) + ".cube";
        const std::string id = newRequest(name, round);

        std::latch start(2);
        std::array<OfxStatus, 2> results{};
        std::array<FloatImage, 2> outputs{FloatImage(frame, -1, -1, -1, -1),
                                          FloatImage(frame, -1, -1, -1, -1)};
        std::array<std::thread, 2> threads;
        for (std::size_t i = 0; i < 2; ++i)
            threads[i] = std::thread([&, i] {
                start.arrive_and_wait();
                results[i] = luts[i]->render(RenderRequest{}, outputs[i]);
            });
        for (auto& t : threads)
            t.join();

        EXPECT_EQ(results[0], kOfxStatOK);
        EXPECT_EQ(results[1], kOfxStatOK);
        expectAnsweredOnce(scratch.file(name), id);
        EXPECT_EQ(outputs[0].pixels, graded->pixels);
        EXPECT_EQ(outputs[1].pixels, graded->pixels);
    }
}

// The HALD node records its frame while both LUT nodes keep rendering and looking it up; the
// first render after the record captures, the other node finds the request gone.
TEST_F(ConcurrentCaptureTest, RecordingAndLookingUpReadyFramesRunTogether) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "ready-" + std::to_string(round) + ".cube";
        const std::string id = newRequest(name, 100 + round, "REQUIRE_HALD_READY=1\n");

        // The LUT nodes go on until the request is gone, and at most a few renders after the
        // HALD node has drawn its frames.
        std::latch start(3);
        std::atomic<bool> drawn{false};
        std::array<std::thread, 3> threads;
        threads[0] = std::thread([&] {
            start.arrive_and_wait();
            for (int i = 0; i < 3; ++i) {
                FloatImage out(frame, -1, -1, -1, -1);
                EXPECT_EQ(hald->render(RenderRequest{}, out), kOfxStatOK);
            }
            drawn = true;
        });
        for (std::size_t i = 0; i < 2; ++i)
            threads[i + 1] = std::thread([&, i] {
                start.arrive_and_wait();
                for (int after = 0; after < 3 && requestWaits();) {
                    after += drawn ? 1 : 0;
                    FloatImage out(frame, -1, -1, -1, -1);
                    EXPECT_EQ(luts[i]->render(RenderRequest{}, out), kOfxStatOK);
                }
            });
        for (auto& t : threads)
            t.join();

        expectAnsweredOnce(scratch.file(name), id);
    }
}

} // namespace
