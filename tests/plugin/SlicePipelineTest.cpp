#include "plugin/SlicePipeline.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Slice i is its number and a line feed; odd slices take longer, so workers finish out of order.
std::size_t numbered(std::size_t slice, char* buffer) {
    if (slice % 2 == 1)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const std::string text = std::to_string(slice) + "\n";
    text.copy(buffer, text.size());
    return text.size();
}

std::string expectedText(std::size_t slices) {
    std::string text;
    for (std::size_t i = 0; i < slices; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

TEST(SlicePipeline, HandsEverySliceOverInOrder) {
    for (const unsigned workers : {1u, 2u, 4u, 7u}) {
        SCOPED_TRACE(workers);
        std::string received;
        EXPECT_TRUE(SlicePipeline(50, 16, workers).run(numbered, [&](std::string_view text) {
            received += text;
            return true;
        }));
        EXPECT_EQ(received, expectedText(50));
    }
    EXPECT_TRUE(SlicePipeline(0, 16, 4).run(numbered, [](std::string_view) { return false; }));
}

TEST(SlicePipeline, RefusalStopsTheSlicesAfterIt) {
    for (const unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        std::string received;
        int calls = 0;
        EXPECT_FALSE(SlicePipeline(100, 16, workers).run(numbered, [&](std::string_view text) {
            received += text;
            return ++calls < 3;
        }));
        EXPECT_EQ(received, expectedText(3));
    }
}

} // namespace
} // namespace zv
