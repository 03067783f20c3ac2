// .cube writing at precision 10: CubeWriter::write (format, temporary file, rename) against
// publishing its bytes the same way with one write call, and, as a comparison of different work,
// against
// OpenColorIO baking a .cube of the same size from the same table (it evaluates a transform at
// every point and writes 6 digits). All files go to one private folder under the system's
// temporary folder; the table and the expected bytes are made before timing.

#include "GradedTable.h"
#include "OcioLut.h"
#include "PairedTiming.h"
#include "SingleWrite.h"
#include "plugin/CubeWriter.h"
#include "tests/plugin/ScratchFolder.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace OCIO = OCIO_NAMESPACE;

constexpr int kPrecision = 10;

bool writeCube(const std::string& path, const std::vector<float>& table, int size) {
    return zv::CubeWriter::write(path, "Benchmark", "", size, table, kPrecision, {});
}

// The bytes CubeWriter::write gives for the table; empty when it fails.
std::string writtenBytes(const zv::test::ScratchFolder& scratch, const std::vector<float>& table,
                         int size) {
    const std::string path = scratch.file("first.cube");
    return writeCube(path, table, size) ? zv::test::readFile(path).value_or("") : std::string();
}

void BM_CubeWriteVsFreshWrite(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<float> table = zv::bench::gradedTable(size);
    zv::test::ScratchFolder scratch;
    const std::string bytes = writtenBytes(scratch, table, size);
    if (bytes.empty()) {
        state.SkipWithError("CubeWriter::write failed");
        return;
    }
    const std::string cube = scratch.file("written.cube");
    const std::string plain = scratch.file("plain.cube");
    bool failed = false;
    zv::bench::runPaired(
        state, [&] { failed |= !writeCube(cube, table, size); },
        [&] { failed |= !zv::bench::writeFresh(plain, bytes); });
    if (failed)
        state.SkipWithError("a write failed");
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

// Every iteration writes the file twice (1.4 / 10.7 / 80 MB): iterations are fixed at what keeps
// the median of the paired ratios steady from run to run, in one repetition whatever the command
// line asks, so that a whole run writes a few GB rather than wear the disk.
BENCHMARK(BM_CubeWriteVsFreshWrite)
    ->Arg(33)
    ->Iterations(150)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubeWriteVsFreshWrite)
    ->Arg(65)
    ->Iterations(40)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubeWriteVsFreshWrite)
    ->Arg(127)
    ->Iterations(10)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor for any writer that composes its text in memory it has just allocated, as
// CubeWriter::write does on every call: the .cube's bytes copied into a new buffer and written
// from there with one write call, against the same write from a buffer written before. On a
// machine where first touches of a page are cheap the ratio is near 1.
void BM_NewBufferWriteVsSingleWrite(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    zv::test::ScratchFolder scratch;
    const std::string bytes = writtenBytes(scratch, zv::bench::gradedTable(size), size);
    if (bytes.empty()) {
        state.SkipWithError("CubeWriter::write failed");
        return;
    }
    const std::string fromNew = scratch.file("new.cube");
    const std::string plain = scratch.file("plain.cube");
    bool failed = false;
    zv::bench::runPaired(
        state,
        [&] {
            const std::unique_ptr<char[]> text(new char[bytes.size()]);
            std::memcpy(text.get(), bytes.data(), bytes.size());
            failed |= !zv::bench::writeOnce(fromNew, std::string_view(text.get(), bytes.size()));
        },
        [&] { failed |= !zv::bench::writeOnce(plain, bytes); });
    if (failed)
        state.SkipWithError("a write failed");
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

BENCHMARK(BM_NewBufferWriteVsSingleWrite)
    ->Arg(65)
    ->Arg(127)
    ->Iterations(4)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A config in which the colour space "graded" is the table applied to "linear".
OCIO::ConstConfigRcPtr gradedConfig(const std::vector<float>& table, int size) {
    OCIO::ConfigRcPtr config = OCIO::Config::CreateRaw()->createEditableCopy();
    auto linear = OCIO::ColorSpace::Create();
    linear->setName("linear");
    config->addColorSpace(linear);
    auto graded = OCIO::ColorSpace::Create();
    graded->setName("graded");
    graded->setTransform(zv::bench::ocioLut(table, size), OCIO::COLORSPACE_DIR_FROM_REFERENCE);
    config->addColorSpace(graded);
    return config;
}

void BM_CubeWriteVsOcio(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<float> table = zv::bench::gradedTable(size);
    zv::test::ScratchFolder scratch;
    const std::string cube = scratch.file("written.cube");
    const std::string baked = scratch.file("baked.cube");
    auto baker = OCIO::Baker::Create();
    baker->setConfig(gradedConfig(table, size));
    baker->setFormat("resolve_cube");
    baker->setInputSpace("linear");
    baker->setTargetSpace("graded");
    baker->setCubeSize(size);
    bool failed = false;
    zv::bench::runPaired(
        state, [&] { failed |= !writeCube(cube, table, size); },
        [&] {
            std::ofstream out(baked, std::ios::binary | std::ios::trunc);
            baker->bake(out);
            out.close();
            failed |= !out;
        });
    if (failed)
        state.SkipWithError("a write failed");
}

BENCHMARK(BM_CubeWriteVsOcio)
    ->Arg(33)
    ->Arg(65)
    ->Arg(127)
    ->Iterations(3)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
