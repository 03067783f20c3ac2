// Whole-frame renders through the real bundle in the test host, whose multi-thread suite runs the
// processors' bands on real worker threads (one new thread per band and call), against memcpy of
// the same output bytes cut into the same bands, each on a new thread of its own. Images are
// allocated and touched before timing; both sides write the same output image.
//
// Also captures: a "LUT Generator" render that captures and writes its .cube file, against the same
// render without a request or against the same .cube bytes published by one write call into a
// fresh file.

#include "PairedTiming.h"
#include "SingleWrite.h"
#include "testing/ofxhost/OfxHost.h"
#include "tests/plugin/ScratchFolder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zv::ofxhost;

struct Frame {
    int width;
    int height;
    int lutQuality; // option index: 1 is 33, 3 is 65, 5 is "Advanced..."
    int haldLevel;  // option index: 4 is level 16, 5 is auto native
    int lutSize;    // option index: 1 is 33, 5 is native
};

constexpr Frame kGrid33{1920, 1080, 1, 1, 1};
constexpr Frame kGrid127{1920, 1080, 5, 5, 5}; // auto native: 127 in 1909 × 1074
constexpr Frame kSquare16{4096, 4096, 5, 4, 1};
constexpr Frame kGrid65{1920, 1080, 3, 1, 1};

// The test host with the bundle loaded and one instance of the current effect reading requests
// from a private folder of its own.
class RenderStand {
public:
    RenderStand(const Frame& frame, int mode)
        : source(std::make_shared<FloatImage>(OfxRectI{0, 0, frame.width, frame.height}, 0.25f,
                                              0.5f, 0.75f, 1.0f)),
          output(OfxRectI{0, 0, frame.width, frame.height}, 0.0f, 0.0f, 0.0f, 0.0f) {
        bundle = host.loadBundle(ZV_PLUGIN_BUNDLE_DIR, error);
        Plugin* plugin = bundle ? bundle->findPlugin("com.orrinlabs.zelovantis") : nullptr;
        if (plugin == nullptr) {
            error = "cannot load the bundle: " + error;
            return;
        }
        node = plugin->createInstance(kOfxImageEffectContextFilter,
                                      {{"mode", mode},
                                       {"lutQuality", frame.lutQuality},
                                       {"haldLevel", frame.haldLevel},
                                       {"lutSize", frame.lutSize}},
                                      error);
        if (node)
            node->setSourceImage(source);
    }

    bool ready() const { return node != nullptr; }

    bool render() { return node->render(RenderRequest{}, output) == kOfxStatOK; }

    // The bands of the latest render: what the processor asked the multi-thread suite for, 1
    // when it ran on the calling thread.
    unsigned latestBands() {
        const std::vector<Host::ThreadRun> runs = host.threadRuns();
        host.clearThreadRuns();
        return runs.empty() ? 1 : runs.back().requested;
    }

    zv::test::ScratchFolder scratch;
    zv::test::TempFolderOverride tempFolder{scratch.path().string()};
    Host host;
    std::string error;
    std::unique_ptr<Bundle> bundle;
    std::unique_ptr<Instance> node;
    std::shared_ptr<FloatImage> source;
    FloatImage output;
};

// memcpy of every row of from into to, the rows cut into bands of ceil(rows / bands) rows as the
// processors cut them, each band on a new thread (on this thread when there is one band).
void copyInBands(const FloatImage& from, FloatImage& to, unsigned bands) {
    const std::size_t rowFloats = static_cast<std::size_t>(from.width()) * 4;
    const auto rows = static_cast<std::size_t>(from.height());
    const std::size_t perBand = (rows + bands - 1) / bands;
    const auto copyBand = [&](std::size_t band) {
        const std::size_t first = band * perBand;
        if (first >= rows)
            return;
        const std::size_t count = std::min(perBand, rows - first);
        std::memcpy(to.pixels.data() + first * rowFloats, from.pixels.data() + first * rowFloats,
                    count * rowFloats * sizeof(float));
    };
    if (bands <= 1) {
        copyBand(0);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(bands);
    for (unsigned i = 0; i < bands; ++i)
        threads.emplace_back(copyBand, i);
    for (auto& thread : threads)
        thread.join();
}

// A write-only fill of every row of to, cut into bands as copyInBands cuts them: the limit for
// drawing, which writes the output without reading a source.
void fillInBands(FloatImage& to, unsigned bands) {
    const std::size_t rowFloats = static_cast<std::size_t>(to.width()) * 4;
    const auto rows = static_cast<std::size_t>(to.height());
    const std::size_t perBand = (rows + bands - 1) / bands;
    const auto fillBand = [&](std::size_t band) {
        const std::size_t first = band * perBand;
        if (first >= rows)
            return;
        const std::size_t count = std::min(perBand, rows - first);
        std::fill_n(to.pixels.data() + first * rowFloats, count * rowFloats, 0.5f);
    };
    if (bands <= 1) {
        fillBand(0);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(bands);
    for (unsigned i = 0; i < bands; ++i)
        threads.emplace_back(fillBand, i);
    for (auto& thread : threads)
        thread.join();
}

// The share of the output's pixels that differ from the source's: what a draw wrote without
// reading the source. Where it is most of the frame, a write-only fill is the fair limit, not
// memcpy, which moves twice the bytes.
double drawnShare(const FloatImage& source, const FloatImage& output) {
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < output.pixels.size(); i += 4)
        drawn += !std::equal(&output.pixels[i], &output.pixels[i] + 4, &source.pixels[i]);
    return static_cast<double>(drawn) / static_cast<double>(output.pixels.size() / 4);
}

// mode 0 draws the pattern ("HALD Generator"); mode 1 passes the frame through ("LUT Generator"
// without a request).
void BM_RenderVsMemcpy(benchmark::State& state, Frame frame, int mode, bool fill = false) {
    RenderStand stand(frame, mode);
    if (!stand.ready() || !stand.render()) {
        state.SkipWithError(("render failed: " + stand.error).c_str());
        return;
    }
    const unsigned bands = stand.latestBands();
    if (stand.node->stringParam("status").rfind("Error: ", 0) == 0) {
        state.SkipWithError(stand.node->stringParam("status").c_str());
        return;
    }
    state.counters["drawn"] = drawnShare(*stand.source, stand.output);
    bool failed = false;
    zv::bench::runPaired(
        state, [&] { failed |= !stand.render(); },
        [&] {
            if (fill)
                fillInBands(stand.output, bands);
            else
                copyInBands(*stand.source, stand.output, bands);
        });
    if (failed)
        state.SkipWithError("a render failed");
    state.counters["bands"] = bands;
    state.counters["MB"] = static_cast<double>(stand.output.pixels.size() * sizeof(float)) / 1e6;
}

BENCHMARK_CAPTURE(BM_RenderVsMemcpy, hald_1920x1080_N33, kGrid33, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, hald_1920x1080_N127, kGrid127, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, hald_4096x4096_L16, kSquare16, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The same drawing against a write-only fill of the output bytes.
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, hald_1920x1080_N33_vs_fill, kGrid33, 0, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, hald_1920x1080_N127_vs_fill, kGrid127, 0, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, hald_4096x4096_L16_vs_fill, kSquare16, 0, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, passthrough_1920x1080_N33, kGrid33, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, passthrough_1920x1080_N127, kGrid127, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVsMemcpy, passthrough_4096x4096_L16, kSquare16, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A render that captures (the pattern drawn by the plug-in itself, written at precision 10)
// against a reference: the plain pass-through render of the same frame, or the .cube bytes the
// capture wrote published by one write call into a fresh file. Writing the request is not timed.
enum class Reference { passThrough, cubeWrite };

void BM_Capture(benchmark::State& state, Frame frame, Reference reference) {
    RenderStand stand(frame, 0);
    if (!stand.ready() || !stand.render()) {
        state.SkipWithError(("HALD render failed: " + stand.error).c_str());
        return;
    }
    stand.node->setSourceImage(std::make_shared<FloatImage>(stand.output));
    stand.node->editParam("mode", 1);

    const std::string request = stand.scratch.file("mireth_request.tmp");
    const std::string cube = stand.scratch.file("capture.cube");
    const std::string plain = stand.scratch.file("plain.cube");
    bool failed = false;
    const auto capture = [&] {
        failed |= std::filesystem::exists(request); // the last capture did not consume it
        zv::test::writeFile(request, "OUTPUT_PATH=" + cube + "\n");
    };
    capture();
    failed |= !stand.render();
    const std::string bytes = zv::test::readFile(cube).value_or("");
    zv::bench::runPaired(
        state, capture, [&] { failed |= !stand.render(); },
        [&] {
            if (reference == Reference::passThrough)
                failed |= !stand.render();
            else
                failed |= !zv::bench::writeFresh(plain, bytes);
        });
    if (failed || bytes.empty() || stand.node->stringParam("status") != "Saved: " + cube)
        state.SkipWithError(("capture failed: " + stand.node->stringParam("status")).c_str());
    state.counters["cube_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

// Where every iteration writes a large file, iterations are fixed at what a steady median needs,
// in one repetition (see CubeWriterBench.cpp).
BENCHMARK_CAPTURE(BM_Capture, grid65_1920x1080_vs_passthrough, kGrid65, Reference::passThrough)
    ->Iterations(20)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Capture, grid127_1920x1080_vs_fresh_write, kGrid127, Reference::cubeWrite)
    ->Iterations(8)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Level 16 (256 MiB of pattern) written at 33.
BENCHMARK_CAPTURE(BM_Capture, square16_to33_4096x4096_vs_passthrough, kSquare16,
                  Reference::passThrough)
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
