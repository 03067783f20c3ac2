/*
 * Splits a render window into horizontal bands and runs them on the host's threads. process checks
 * the window and sizes the band count from area and CPU count. multiThread hands each band index
 * to threadEntry, which records the first exception. process raises that exception on the calling
 * thread after all bands have run.
 */
#include "ofx/support/ImageProcessor.h"

#include "ofx/support/HostSuites.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace OFX {

// Falls back to one CPU when the suite is missing or the call fails, and never answers zero.
unsigned int hostCpuCount() {
    const OfxMultiThreadSuiteV1* suite = Private::suites().multiThread;
    unsigned int cpus = 1;
    if (suite == nullptr || suite->multiThreadNumCPUs(&cpus) != kOfxStatOK) {
        return 1;
    }
    return std::max(1u, cpus);
}

ImageProcessor::ImageProcessor(ImageEffect& owner) : _effect(owner) {}

ImageProcessor::~ImageProcessor() = default;

unsigned int ImageProcessor::bandCount(OfxRectI window, unsigned int cpus) {
    const std::int64_t rows = std::max(0, window.y2 - window.y1);
    // Columns are capped at 4096, so byArea never exceeds rows. For example, 1920 × 1080 gives
    // 1080 × 1920 / 4096 = 506, and 8 CPUs then give 8 bands; a 64 × 64 window gives 1.
    const std::int64_t columns = std::min<std::int64_t>(std::max(0, window.x2 - window.x1), 4096);
    const std::int64_t byArea = rows * columns / 4096;
    return static_cast<unsigned int>(
        std::max<std::int64_t>(1, std::min<std::int64_t>(cpus, byArea)));
}

void ImageProcessor::process() {
    if (_dstImg != nullptr) {
        const OfxRectI& b = _dstImg->getBounds();
        const OfxRectI& w = _renderWindow;
        const bool empty = w.x2 <= w.x1 || w.y2 <= w.y1;
        const bool inside = w.x1 >= b.x1 && w.y1 >= b.y1 && w.x2 <= b.x2 && w.y2 <= b.y2;
        // An empty window, or one reaching outside the destination bounds, returns without calling
        // preProcess or postProcess.
        if (empty || !inside) {
            return;
        }
    }
    preProcess();
    multiThread(bandCount(_renderWindow, hostCpuCount()));
    if (firstError) {
        // exchange clears the stored error so the processor can run again. postProcess is skipped
        // after a failure.
        std::rethrow_exception(std::exchange(firstError, nullptr));
    }
    postProcess();
}

void ImageProcessor::multiThreadFunction(unsigned int threadIndex, unsigned int threadCount) {
    const int rows = _renderWindow.y2 - _renderWindow.y1;
    if (rows <= 0 || threadCount == 0) {
        return;
    }
    // Rows per band round up. For example, 10 rows over 4 threads give 3 rows per band: [0,3),
    // [3,6), [6,9) and [9,10).
    const int perBand =
        static_cast<int>((static_cast<unsigned>(rows) + threadCount - 1) / threadCount);
    const std::int64_t first = static_cast<std::int64_t>(_renderWindow.y1) +
                               static_cast<std::int64_t>(perBand) * threadIndex;
    if (first >= _renderWindow.y2) {
        return; // more bands than rows
    }
    OfxRectI band = _renderWindow;
    band.y1 = static_cast<int>(first);
    band.y2 = static_cast<int>(std::min<std::int64_t>(_renderWindow.y2, first + perBand));
    multiThreadProcessImages(band);
}

void ImageProcessor::threadEntry(unsigned int threadIndex, unsigned int threadCount,
                                 void* processor) {
    auto* self = static_cast<ImageProcessor*>(processor);
    // Nothing may leave a host thread: keep the first failure for process() to raise.
    try {
        self->multiThreadFunction(threadIndex, threadCount);
    } catch (...) {
        std::lock_guard lock(self->errorMutex);
        if (!self->firstError) {
            self->firstError = std::current_exception();
        }
    }
}

void ImageProcessor::multiThread(unsigned int threadCount) {
    const OfxMultiThreadSuiteV1* suite = Private::suites().multiThread;
    if (threadCount > 1 && suite != nullptr &&
        suite->multiThread(&ImageProcessor::threadEntry, threadCount, this) == kOfxStatOK) {
        return;
    }
    for (unsigned int i = 0; i < threadCount; ++i) {
        threadEntry(i, threadCount, this);
    }
}

} // namespace OFX
