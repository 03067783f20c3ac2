#include "plugin/SlicePipeline.h"

#include "plugin/LargePageBuffer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Buffers per worker: one being formatted while the one before waits for the sink.
constexpr std::size_t kBuffersPerWorker = 2;
// From this size on the buffers are taken in large pages.
constexpr std::size_t kLargeBlock = std::size_t{8} << 20;

// Marks a buffer whose slice will never come: the pipeline stopped.
constexpr std::uint32_t kStopped = UINT32_MAX;

// How long a thread that waits for a buffer checks it before it sleeps. Waits are mostly
// shorter, and a sleeping thread can take a millisecond and more to be woken on a virtual
// machine, far longer than formatting or writing a slice.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(250);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// One reusable buffer. Slice s goes into buffer s mod count: the buffer is free for slice s once
// the sink has taken slice s - count (freeFor == s), and holds slice s once filledWith == s + 1.
// Each buffer has its own lock, and at most one worker and the sink waiting on it, so a hand-over
// wakes only a thread that waits for it.
struct Buffer {
    using Counter = std::atomic<std::uint32_t>;

    char* bytes = nullptr;
    std::optional<std::string_view> text;
    std::mutex mutex;
    std::condition_variable changed;
    Counter freeFor{0};
    Counter filledWith{0};

    // Waits until counter (freeFor or filledWith) is value or kStopped; returns which.
    std::uint32_t waitFor(Counter Buffer::*counter, std::uint32_t value) {
        const auto reached = [&] {
            const std::uint32_t seen = (this->*counter).load(std::memory_order_acquire);
            return seen == value || seen == kStopped;
        };
        const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
        while (!reached()) {
            if (std::chrono::steady_clock::now() > until) {
                std::unique_lock lock(mutex);
                changed.wait(lock, reached);
                break;
            }
            relax();
        }
        return (this->*counter).load(std::memory_order_acquire);
    }

    void set(Counter Buffer::*counter, std::uint32_t value) {
        {
            // Under the lock, so that a thread about to sleep sees it or is woken.
            std::lock_guard lock(mutex);
            (this->*counter).store(value, std::memory_order_release);
        }
        changed.notify_all();
    }
};

struct Shared {
    explicit Shared(std::size_t count) : buffers(count) {}
    std::vector<Buffer> buffers;
    std::atomic<std::uint32_t> next{0}; // the next slice a worker takes
};

void fill(Buffer& buffer, std::uint32_t slice, const SlicePipeline::Format& format) {
    buffer.text = format(slice, buffer.bytes);
    buffer.set(&Buffer::filledWith, slice + 1);
}

void work(Shared& shared, std::uint32_t slices, const SlicePipeline::Format& format) {
    for (;;) {
        const std::uint32_t slice = shared.next.fetch_add(1, std::memory_order_relaxed);
        if (slice >= slices)
            return;
        Buffer& buffer = shared.buffers[slice % shared.buffers.size()];
        if (buffer.waitFor(&Buffer::freeFor, slice) == kStopped)
            return;
        fill(buffer, slice, format);
    }
}

// Formats slice `wanted`, the next the sink needs, on the calling thread when no worker has taken
// it yet. Its buffer is free: every slice before it has gone to the sink.
void help(Shared& shared, std::uint32_t wanted, const SlicePipeline::Format& format) {
    std::uint32_t next = wanted;
    if (shared.next.compare_exchange_strong(next, wanted + 1, std::memory_order_relaxed))
        fill(shared.buffers[wanted % shared.buffers.size()], wanted, format);
}

} // namespace

SlicePipeline::SlicePipeline(std::size_t slices, std::size_t room, unsigned workers)
    : slices_(slices), room_(room), workers_(workers) {}

bool SlicePipeline::runOnCallingThread(const Format& format, const Sink& sink) const {
    if (slices_ == 0)
        return true;
    const std::unique_ptr<char[]> buffer(new char[room_]);
    for (std::size_t slice = 0; slice < slices_; ++slice) {
        const std::optional<std::string_view> text = format(slice, buffer.get());
        if (!text || !sink(std::span(&*text, 1)))
            return false;
    }
    return true;
}

bool SlicePipeline::run(const Format& format, const Sink& sink) const {
    // Slices are counted in 32 bits, the top value marking a stop.
    // The calling thread formats too, so it needs buffers like a worker.
    const std::size_t buffers = kBuffersPerWorker * (std::size_t{workers_} + 1);
    if (workers_ == 0 || slices_ < 2 || slices_ >= kStopped - buffers)
        return runOnCallingThread(format, sink);

    Shared shared(buffers);
    if (room_ > SIZE_MAX / shared.buffers.size())
        throw std::bad_alloc();
    const std::size_t blockBytes = room_ * shared.buffers.size();
    // One block for all buffers. A large one in large pages: few to fault in instead of many
    // small ones. A small one from the heap, which hands the same warm pages out again call
    // after call, where a large page would be cleared whole for a few slices.
    std::unique_ptr<char[]> small;
    std::unique_ptr<LargePageBuffer> large;
    char* block = nullptr;
    if (blockBytes < kLargeBlock) {
        small.reset(new char[blockBytes]);
        block = small.get();
    } else {
        large = std::make_unique<LargePageBuffer>(blockBytes);
        block = large->data();
    }
    const auto count = static_cast<std::uint32_t>(shared.buffers.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        shared.buffers[i].bytes = block + i * room_;
        shared.buffers[i].freeFor.store(i, std::memory_order_relaxed);
    }
    // At most half the buffers go to the sink at once, so that workers always have some to fill.
    const std::uint32_t mostTaken = std::max<std::uint32_t>(1, count / 2);
    std::vector<std::string_view> texts;
    texts.reserve(mostTaken);
    const auto slices = static_cast<std::uint32_t>(slices_);
    std::vector<std::thread> threads;
    threads.reserve(workers_);
    try {
        for (unsigned i = 0; i < workers_; ++i)
            threads.emplace_back(work, std::ref(shared), slices, std::cref(format));
    } catch (const std::system_error&) {
        // The system has no more threads for us: go on with those that started, or none, the
        // calling thread formatting what they do not.
    }

    bool accepted = true;
    std::exception_ptr failure;
    for (std::uint32_t slice = 0; slice < slices && accepted;) {
        // Threads can take long to start, and a busy system can hold workers back: rather than
        // wait for a slice nobody has begun, the calling thread formats it.
        help(shared, slice, format);
        shared.buffers[slice % count].waitFor(&Buffer::filledWith, slice + 1);
        if (!shared.buffers[slice % count].text) {
            accepted = false;
            break;
        }
        // The slices after it that are ready as well go along.
        texts.assign(1, *shared.buffers[slice % count].text);
        while (texts.size() < mostTaken && slice + texts.size() < slices) {
            const auto next = static_cast<std::uint32_t>(slice + texts.size());
            const Buffer& buffer = shared.buffers[next % count];
            if (buffer.filledWith.load(std::memory_order_acquire) != next + 1 || !buffer.text)
                break;
            texts.push_back(*buffer.text);
        }
        const auto taken = static_cast<std::uint32_t>(texts.size());
        // The buffers are the sink's alone until they are handed back below. An exception ends
        // the pipeline as a refusal does, and leaves once the workers have ended.
        try {
            accepted = sink(texts);
        } catch (...) {
            failure = std::current_exception();
            accepted = false;
        }
        for (std::uint32_t i = slice; i < slice + taken; ++i)
            shared.buffers[i % count].set(&Buffer::freeFor, i + count);
        slice += taken;
    }
    if (!accepted) {
        // Workers waiting for a buffer, or about to, give up.
        for (Buffer& buffer : shared.buffers)
            buffer.set(&Buffer::freeFor, kStopped);
    }
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return accepted;
}

} // namespace zv
