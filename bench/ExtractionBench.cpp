// LUT extraction on one thread: the native gather of N = 127 from its 1909 × 1074 grid against
// memcpy of the same table bytes, and the tetrahedral resampling 64 → 65 and 127 → 33 against
// OpenColorIO's CPU processor applying the same table with tetrahedral interpolation to the same
// S³ points (packed RGB floats, also one thread). Tables and buffers are made and touched before
// timing.

#include "GradedTable.h"
#include "OcioLut.h"
#include "PairedTiming.h"
#include "plugin/HaldLayoutSpec.h"
#include "plugin/LutExtractor.h"
#include "plugin/LutExtractorInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace OCIO = OCIO_NAMESPACE;

// The auto-native grid of a 1920 × 1080 frame.
constexpr zv::HaldLayoutSpec kGrid127{zv::HaldLayoutSpec::kFrameFit, 127, 1909, 1074, -1};

// A capture buffer of the grid holding the graded lattice; the padding is NaN, as a capture
// leaves it.
std::vector<float> gradedGridBuffer(const zv::HaldLayoutSpec& layout) {
    const std::vector<float> table = zv::bench::gradedTable(layout.cubeSize);
    std::vector<float> buffer(static_cast<std::size_t>(layout.width) * layout.height * 4,
                              std::numeric_limits<float>::quiet_NaN());
    for (std::size_t cell = 0; cell < table.size() / 3; ++cell) {
        std::memcpy(&buffer[cell * 4], &table[cell * 3], 3 * sizeof(float));
        buffer[cell * 4 + 3] = 1.0f;
    }
    return buffer;
}

void BM_GatherVsMemcpy(benchmark::State& state) {
    const zv::HaldLayoutSpec layout = kGrid127;
    const std::vector<float> buffer = gradedGridBuffer(layout);
    const zv::LutExtractor extractor(layout, layout.cubeSize);
    std::vector<float> table;
    const std::vector<float> expected = zv::bench::gradedTable(layout.cubeSize);
    std::vector<float> copy(expected.size());
    bool failed = false;
    zv::bench::runPaired(
        state,
        [&] {
            failed |= !extractor.extractFromHaldRegion(buffer.data(), layout.width, layout.height,
                                                       16 * layout.width, table);
        },
        [&] { std::memcpy(copy.data(), expected.data(), expected.size() * sizeof(float)); });
    if (failed || table != expected)
        state.SkipWithError("the gathered table is not the graded lattice");
    state.counters["MB"] = static_cast<double>(expected.size() * sizeof(float)) / 1e6;
}

BENCHMARK(BM_GatherVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

// The output points (r, g, b) / (s - 1), red fastest, as packed RGB floats.
std::vector<float> latticePoints(int s) {
    std::vector<float> points(static_cast<std::size_t>(s) * s * s * 3);
    const auto step = static_cast<float>(s - 1);
    std::size_t i = 0;
    for (int b = 0; b < s; ++b)
        for (int g = 0; g < s; ++g)
            for (int r = 0; r < s; ++r) {
                points[i++] = static_cast<float>(r) / step;
                points[i++] = static_cast<float>(g) / step;
                points[i++] = static_cast<float>(b) / step;
            }
    return points;
}

OCIO::ConstCPUProcessorRcPtr ocioProcessor(const std::vector<float>& table, int n) {
    return OCIO::Config::CreateRaw()
        ->getProcessor(zv::bench::ocioLut(table, n))
        ->getDefaultCPUProcessor();
}

// Every entry as the public per-point interpolation gives it.
bool identicalToPointwise(const std::vector<float>& native, int n, int s,
                          const std::vector<float>& resampled) {
    const zv::LutExtractor extractor({}, s);
    const std::vector<float> points = latticePoints(s);
    for (std::size_t i = 0; i < points.size(); i += 3) {
        float rgb[3];
        extractor.tetrahedralInterpolate(native, n, points[i], points[i + 1], points[i + 2], rgb[0],
                                         rgb[1], rgb[2]);
        if (std::memcmp(rgb, &resampled[i], sizeof rgb) != 0)
            return false;
    }
    return true;
}

void BM_ResampleVsOcio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int s = static_cast<int>(state.range(1));
    const std::vector<float> native = zv::bench::gradedTable(n);
    const OCIO::ConstCPUProcessorRcPtr ocio = ocioProcessor(native, n);
    std::vector<float> points = latticePoints(s);
    std::vector<float> ocioOut(points.size());
    const long count = static_cast<long>(points.size() / 3);
    OCIO::PackedImageDesc ocioIn(points.data(), count, 1, 3);
    OCIO::PackedImageDesc ocioResult(ocioOut.data(), count, 1, 3);
    std::vector<float> out;
    bool failed = false;
    zv::bench::runPaired(
        state, [&] { failed |= !zv::resampleLutTable(native, n, s, out); },
        [&] { ocio->apply(ocioIn, ocioResult); });
    if (failed || !identicalToPointwise(native, n, s, out)) {
        state.SkipWithError("the resampled table differs from the per-point interpolation");
        return;
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
        largest = std::fmax(largest, std::fabs(static_cast<double>(out[i]) - ocioOut[i]));
    state.counters["points"] = static_cast<double>(count);
    state.counters["ocio_maxdiff"] = largest;
}

BENCHMARK(BM_ResampleVsOcio)
    ->Args({64, 65})
    ->Args({127, 33})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Where the resampling stands against memory: the same resampling against only reading the
// lattice rows it reads, one float of every cache line (for each output row, the rows of its
// cells' corners 000 and 111 and the row between that the tetrahedra take, both on a tie). The
// cells are found as the resampler finds them, from the coordinate i / (S - 1).
std::vector<const float*> rowsRead(const std::vector<float>& table, int n, int s) {
    std::vector<int> base(static_cast<std::size_t>(s));
    std::vector<float> fraction(base.size());
    for (int i = 0; i < s; ++i) {
        const float f =
            static_cast<float>(i) / static_cast<float>(s - 1) * static_cast<float>(n - 1);
        base[i] = std::min(static_cast<int>(std::floor(f)), n - 2);
        fraction[i] = f - static_cast<float>(base[i]);
    }
    const auto row = [&](int g, int b) {
        return table.data() + zv::lutEntryIndex(n, 0, g, b) * 3;
    };
    std::vector<const float*> rows;
    for (int k = 0; k < s; ++k) {
        for (int j = 0; j < s; ++j) {
            const int g = base[j];
            const int b = base[k];
            rows.push_back(row(g, b));
            if (fraction[j] >= fraction[k])
                rows.push_back(row(g + 1, b));
            if (fraction[k] >= fraction[j])
                rows.push_back(row(g, b + 1));
            rows.push_back(row(g + 1, b + 1));
        }
    }
    return rows;
}

void BM_ResampleVsLatticeRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int s = static_cast<int>(state.range(1));
    const std::vector<float> native = zv::bench::gradedTable(n);
    const std::vector<const float*> rows = rowsRead(native, n, s);
    const int rowFloats = 3 * n;
    std::vector<float> out;
    bool failed = false;
    zv::bench::runPaired(
        state, [&] { failed |= !zv::resampleLutTable(native, n, s, out); },
        [&] {
            float total = 0.0f;
            for (const float* row : rows) {
                for (int i = 0; i < rowFloats; i += 16)
                    total += row[i];
                total += row[rowFloats - 1];
            }
            benchmark::DoNotOptimize(total);
        });
    if (failed)
        state.SkipWithError("resampling failed");
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["MB"] = static_cast<double>(rows.size() * rowFloats * sizeof(float)) / 1e6;
}

BENCHMARK(BM_ResampleVsLatticeRead)
    ->Args({127, 33})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
