#include "plugin/SlicePipeline.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Buffers per worker: one being formatted while the one before waits for the sink.
constexpr std::size_t kBuffersPerWorker = 2;

// One reusable buffer. Slice s goes into buffer s mod count; the buffer is free for slice s once
// the sink has taken slice s - count (expected == s), and holds it when ready is set.
struct Buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t expected = 0;
    std::size_t length = 0;
    bool ready = false;
};

struct Shared {
    std::mutex mutex;
    std::condition_variable filled;
    std::condition_variable freed;
    std::vector<Buffer> buffers;
    std::size_t next = 0; // the next slice a worker takes
    bool stopped = false;
};

void work(Shared& shared, std::size_t slices, const SlicePipeline::Format& format) {
    for (;;) {
        std::unique_lock lock(shared.mutex);
        if (shared.stopped || shared.next >= slices)
            return;
        const std::size_t slice = shared.next++;
        Buffer& buffer = shared.buffers[slice % shared.buffers.size()];
        shared.freed.wait(lock, [&] { return shared.stopped || buffer.expected == slice; });
        if (shared.stopped)
            return;
        lock.unlock();
        const std::size_t length = format(slice, buffer.bytes.get());
        lock.lock();
        buffer.length = length;
        buffer.ready = true;
        shared.filled.notify_all();
    }
}

} // namespace

SlicePipeline::SlicePipeline(std::size_t slices, std::size_t room, unsigned workers)
    : slices_(slices), room_(room), workers_(workers) {}

bool SlicePipeline::runOnCallingThread(const Format& format, const Sink& sink) const {
    if (slices_ == 0)
        return true;
    const std::unique_ptr<char[]> buffer(new char[room_]);
    for (std::size_t slice = 0; slice < slices_; ++slice) {
        if (!sink(std::string_view(buffer.get(), format(slice, buffer.get()))))
            return false;
    }
    return true;
}

bool SlicePipeline::run(const Format& format, const Sink& sink) const {
    if (workers_ < 2 || slices_ < 2)
        return runOnCallingThread(format, sink);

    Shared shared;
    shared.buffers.resize(kBuffersPerWorker * workers_);
    for (std::size_t i = 0; i < shared.buffers.size(); ++i) {
        shared.buffers[i].bytes.reset(new char[room_]);
        shared.buffers[i].expected = i;
    }
    std::vector<std::thread> threads;
    threads.reserve(workers_);
    const auto stopAndJoin = [&] {
        {
            std::lock_guard lock(shared.mutex);
            shared.stopped = true;
        }
        shared.freed.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    };
    try {
        for (unsigned i = 0; i < workers_; ++i)
            threads.emplace_back(work, std::ref(shared), slices_, std::cref(format));
    } catch (const std::system_error&) {
        // The system has no more threads for us: go on with those that started.
    }
    if (threads.empty())
        return runOnCallingThread(format, sink);

    bool accepted = true;
    for (std::size_t slice = 0; slice < slices_ && accepted; ++slice) {
        Buffer& buffer = shared.buffers[slice % shared.buffers.size()];
        std::unique_lock lock(shared.mutex);
        shared.filled.wait(lock, [&] { return buffer.ready; });
        lock.unlock();
        // The buffer is the sink's alone until it is handed back below.
        accepted = sink(std::string_view(buffer.bytes.get(), buffer.length));
        lock.lock();
        buffer.ready = false;
        buffer.expected = slice + shared.buffers.size();
        shared.freed.notify_all();
    }
    stopAndJoin();
    return accepted;
}

} // namespace zv
