/*
 * Tests `isCaptureRequestId` and the `CaptureReadiness` registry, which remembers per request id
 * the frames recorded for it. `isCaptureRequestId` accepts only 36-character hyphenated
 * hexadecimal UUIDs, in either case. The registry keeps at most 16 frames per id, and a new one
 * pushes out the oldest. A seventeenth distinct id empties it. Frames match only when every field
 * is equal, and the registry is shared across threads without callers' locks.
 */
#include "plugin/CaptureReadiness.h"

#include "plugin/CaptureRequestId.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace zv {
namespace {

const std::string kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Gives distinct valid ids: `idNumber(7)` is "00000000-0000-0000-0000-000000000007", 36 characters
// plus the terminator in the 37-byte buffer.
std::string idNumber(int i) {
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012d", i);
    return id;
}

CaptureFrame frameAt(double time) {
    // Only the time varies; every other field is fixed, so frames differ by time alone.
    return CaptureFrame{time, 1.0, 1.0, 0, 0, 1920, 1080, HaldLayoutSpec{1, 33, 253, 143, -1}};
}

TEST(CaptureRequestId, AcceptsOnlyCanonicalUuids) {
    // Braces, a missing or extra character, a misplaced hyphen, a non-hex character, a non-ASCII
    // byte, path text and the empty string are all refused; upper case is accepted.
    const std::pair<std::string, bool> cases[] = {
        {kId, true},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950ee", false},
        {"0f8fad5bd-9cb-469f-a165-70867728950e", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
        {"0f8fad5b-d9cb-469f-a165-70867728950\xc3", false},
        {"../../../../etc/passwd-aaaa-aaaa-aaaa", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isCaptureRequestId(text), valid) << text;
}

TEST(CaptureReadiness, RecordsOnlyRequestIds) {
    CaptureReadiness registry;
    // An id that fails the UUID check is dropped, not stored.
    registry.record("not-a-uuid", frameAt(1));
    EXPECT_FALSE(registry.contains("not-a-uuid", frameAt(1)));
    registry.record(kId, frameAt(1));
    EXPECT_TRUE(registry.contains(kId, frameAt(1)));
    // A frame recorded under one id is not found under another.
    EXPECT_FALSE(registry.contains(idNumber(1), frameAt(1)));
    registry.erase(kId);
    EXPECT_FALSE(registry.contains(kId, frameAt(1)));
}

TEST(CaptureReadiness, SeventeenthFramePushesOutTheOldest) {
    CaptureReadiness registry;
    registry.record(kId, frameAt(0));
    // With the repeat ignored, frames 0 to 15 fill exactly 16 places, so frame 16 is the one that
    // pushes out frame 0.
    registry.record(kId, frameAt(0)); // a repeat takes no second place
    for (int i = 1; i < 16; ++i)
        registry.record(kId, frameAt(i));
    EXPECT_TRUE(registry.contains(kId, frameAt(0)));
    registry.record(kId, frameAt(16));
    EXPECT_FALSE(registry.contains(kId, frameAt(0)));
    EXPECT_TRUE(registry.contains(kId, frameAt(1)));
    EXPECT_TRUE(registry.contains(kId, frameAt(16)));
}

TEST(CaptureReadiness, SeventeenthIdEmptiesTheRegistry) {
    CaptureReadiness registry;
    for (int i = 0; i < 16; ++i)
        registry.record(idNumber(i), frameAt(i));
    // A new frame under an id already held does not count as a new id, so the registry stays full
    // but intact.
    registry.record(idNumber(3), frameAt(100)); // a held id does not empty it
    EXPECT_TRUE(registry.contains(idNumber(0), frameAt(0)));
    EXPECT_TRUE(registry.contains(idNumber(3), frameAt(3)));

    // The seventeenth distinct id clears all sixteen others and is then recorded alone.
    registry.record(idNumber(16), frameAt(16));
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(registry.contains(idNumber(i), frameAt(i))) << i;
    EXPECT_TRUE(registry.contains(idNumber(16), frameAt(16)));
}

TEST(CaptureReadiness, FramesDifferingInAnyFieldAreDistinct) {
    CaptureReadiness registry;
    const CaptureFrame recorded = frameAt(5);
    registry.record(kId, recorded);
    ASSERT_TRUE(registry.contains(kId, recorded));

    const std::pair<const char*, void (*)(CaptureFrame&)> changes[] = {
        {"time",
         [](CaptureFrame& f) {
             f.time = 5.5;
         }},
        {"scale x",
         [](CaptureFrame& f) {
             f.renderScaleX = 0.5;
         }},
        {"scale y",
         [](CaptureFrame& f) {
             f.renderScaleY = 0.5;
         }},
        {"field",
         [](CaptureFrame& f) {
             f.field = 2;
         }},
        {"view",
         [](CaptureFrame& f) {
             f.view = 1;
         }},
        {"width",
         [](CaptureFrame& f) {
             f.renderWidth = 1919;
         }},
        {"height",
         [](CaptureFrame& f) {
             f.renderHeight = 1079;
         }},
        {"layout type",
         [](CaptureFrame& f) {
             f.layout.layoutType = 0;
         }},
        {"layout size",
         [](CaptureFrame& f) {
             f.layout.cubeSize = 32;
         }},
        {"layout width",
         [](CaptureFrame& f) {
             f.layout.width = 254;
         }},
        {"layout height",
         [](CaptureFrame& f) {
             f.layout.height = 144;
         }},
        {"layout level",
         [](CaptureFrame& f) {
             f.layout.level = 8;
         }},
    };
    for (const auto& [name, change] : changes) {
        CaptureFrame other = recorded;
        change(other);
        EXPECT_FALSE(registry.contains(kId, other)) << name;
    }

    // NaN never equals itself, so a frame with a NaN time is never found again.
    const CaptureFrame nan = frameAt(std::nan(""));
    registry.record(kId, nan);
    EXPECT_FALSE(registry.contains(kId, nan));
}

// Render threads record, check and erase at once; run under ThreadSanitizer this shows the
// registry needs no lock from its callers.
TEST(CaptureReadiness, ConcurrentUse) {
    CaptureReadiness registry;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads cycle through 20 ids and frames, recording, checking and sometimes erasing
        // the same ids at once.
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < 500; ++i) {
                const std::string id = idNumber((t * 7 + i) % 20);
                registry.record(id, frameAt(i % 20));
                registry.contains(id, frameAt(i % 20));
                if (i % 13 == 0)
                    registry.erase(id);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // After the threads finish, the registry still records and finds normally.
    registry.record(kId, frameAt(1));
    EXPECT_TRUE(registry.contains(kId, frameAt(1)));
}

} // namespace
} // namespace zv
