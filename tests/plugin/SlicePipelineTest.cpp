#include "plugin/SlicePipeline.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Slice i is its number and a line feed; odd slices take longer, so workers finish out of order.
std::optional<std::string_view> numbered(std::size_t slice, char* buffer) {
    if (slice % 2 == 1)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const std::string text = std::to_string(slice) + "\n";
    text.copy(buffer, text.size());
    return std::string_view(buffer, text.size());
}

// A sink that appends what it is given to text.
auto appendTo(std::string& text) {
    return [&text](std::span<const std::string_view> texts) {
        for (const std::string_view piece : texts)
            text += piece;
        return true;
    };
}

std::string expectedText(std::size_t slices) {
    std::string text;
    for (std::size_t i = 0; i < slices; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

TEST(SlicePipeline, HandsEverySliceOverInOrder) {
    // None formats on the calling thread; more workers than slices leaves some without one.
    for (const unsigned workers : {0u, 1u, 2u, 4u, 7u}) {
        for (const std::size_t slices : {std::size_t{2}, std::size_t{50}}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << slices << " slices");
            std::string received;
            EXPECT_TRUE(SlicePipeline(slices, 16, workers).run(numbered, appendTo(received)));
            EXPECT_EQ(received, expectedText(slices));
        }
    }
    EXPECT_TRUE(SlicePipeline(0, 16, 4).run(
        numbered, [](std::span<const std::string_view>) { return false; }));
}

// A sink slower than the workers keeps them waiting for buffers long enough to fall asleep; each
// must still be woken for the slice it holds.
TEST(SlicePipeline, WorkersWaitingLongForABufferAreWoken) {
    std::string received;
    EXPECT_TRUE(
        SlicePipeline(40, 16, 3).run(numbered, [&](std::span<const std::string_view> texts) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return appendTo(received)(texts);
        }));
    EXPECT_EQ(received, expectedText(40));
}

// The sink refuses the call that brings slice 2 (with whatever came along with it): no later
// call follows.
TEST(SlicePipeline, RefusalStopsTheSlicesAfterIt) {
    for (const unsigned workers : {0u, 1u, 4u}) {
        SCOPED_TRACE(workers);
        std::string received;
        std::size_t slicesReceived = 0;
        bool refused = false;
        EXPECT_FALSE(SlicePipeline(100, 16, workers)
                         .run(numbered, [&](std::span<const std::string_view> texts) {
                             EXPECT_FALSE(refused) << "a call after the refusal";
                             appendTo(received)(texts);
                             slicesReceived += texts.size();
                             refused = slicesReceived >= 3;
                             return !refused;
                         }));
        EXPECT_GE(slicesReceived, 3u);
        EXPECT_EQ(received, expectedText(slicesReceived));
    }
}

// A slice may be kept outside its buffer (here a string of its own per slice, kept until the end);
// a slice that cannot be formatted stops the pipeline before it: the sink sees exactly the slices
// in front of it.
TEST(SlicePipeline, SlicesKeptElsewhereAndSlicesThatCannotBeFormatted) {
    const auto longSlice = [](std::size_t slice) {
        return std::string(100 + slice, 'x') + "\n";
    };
    for (const unsigned workers : {0u, 1u, 4u}) {
        SCOPED_TRACE(workers);
        std::vector<std::string> elsewhere(60);
        const auto format = [&](std::size_t slice,
                                char* buffer) -> std::optional<std::string_view> {
            if (slice == 50)
                return std::nullopt;
            if (slice % 7 == 3) {
                elsewhere[slice] = longSlice(slice);
                return elsewhere[slice];
            }
            return numbered(slice, buffer);
        };
        std::string received;
        EXPECT_FALSE(SlicePipeline(60, 16, workers).run(format, appendTo(received)));
        std::string expected;
        for (std::size_t i = 0; i < 50; ++i)
            expected += i % 7 == 3 ? longSlice(i) : std::to_string(i) + "\n";
        EXPECT_EQ(received, expected);
    }
}

TEST(SlicePipeline, AnExceptionFromTheSinkLeavesOnceTheWorkersHaveEnded) {
    for (const unsigned workers : {0u, 4u}) {
        SCOPED_TRACE(workers);
        int calls = 0;
        EXPECT_THROW(SlicePipeline(100, 16, workers)
                         .run(numbered,
                              [&](std::span<const std::string_view>) -> bool {
                                  if (++calls == 2)
                                      throw std::runtime_error("sink failed");
                                  return true;
                              }),
                     std::runtime_error);
        EXPECT_EQ(calls, 2);
    }
}

} // namespace
} // namespace zv
