/*
 * Tests how resolvePresetLayout turns the host's choices, numbers from a request and the frame
 * size into a HALD layout and a LUT size, and how resolveLutSizeForLayout settles the size for a
 * layout already chosen. settingsFor turns a Request into TriggerSettings marked found, -1
 * standing for a number the request did not give. Success cases check the precedence between
 * request, choices and frame; failures must give an error and leave the caller's spec as it was;
 * the last test ties each option's label to what it resolves to.
 */
#include "plugin/LayoutResolution.h"

#include "plugin/ParamNames.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Choice option indices.
constexpr int kQuality33 = 1, kAdvanced = 5;
// Positions of options in the level and size choice lists.
constexpr int kLevel4 = 0, kLevel8 = 1, kLevel10 = 2, kLevel12 = 3, kLevel16 = 4, kAutoLevel = 5;
constexpr int kSize17 = 0, kSize33 = 1, kNativeSize = 5;

struct Request {
    int lutQuality = -1;
    int haldLevel = -1;
    int lutSize = -1;
};

TriggerSettings settingsFor(const Request& r) {
    TriggerSettings s;
    s.found = true;
    s.lutQuality = r.lutQuality;
    s.haldLevel = r.haldLevel;
    s.lutSize = r.lutSize;
    return s;
}

// The largest grid, N = 127, as it fits 1920x1080; 3840x2160 gets the same grid.
const HaldLayoutSpec kFit127{1, 127, 1909, 1074, -1};
// Level 12 needs a 1728-pixel square, more than 1080 rows, so it falls back to a frame-fit grid,
// and the grid's own size 127 overrides the size choice 33, which adds the second line.
const std::string kLevel12Warning =
    "Requested HALD 12 (1728x1728) does not fit 1920x1080. Using Auto Native 127 (1909x1074).\n"
    "Frame-fit HALD requires native LUT size 127. Ignoring requested 33.";

// quality, level and size are choice indices and width by height is the frame; spec, lutSize and
// warning are what resolution must give.
struct Case {
    const char* name;
    Request request;
    int quality, level, size, width, height;
    HaldLayoutSpec spec;
    int lutSize;
    std::string warning;
};

TEST(LayoutResolution, PrecedenceOfRequestChoicesAndFrame) {
    // Request numbers beat the choices, but a request level or size without a quality moves past
    // the quality choice to the level and size path, and the auto-native level choice beats a
    // request level. For level 10 in 1280x720 the 1000-pixel square does not fit and the fallback
    // is 97, the largest N up to 100 whose cube fits: 97³ = 912673 cells fit in 1274 x 717 =
    // 913458, while 98³ = 941192 exceeds the 921600 pixels.
    const Case cases[] = {
        {"request quality wins over the choices",
         {33, -1, -1},
         kAdvanced,
         kLevel12,
         kSize17,
         1920,
         1080,
         {1, 33, 253, 143, -1},
         33,
         ""},
        {"request quality ignores LUT_SIZE",
         {33, 8, 17},
         kAdvanced,
         kLevel8,
         kSize17,
         1920,
         1080,
         {1, 33, 253, 143, -1},
         33,
         ""},
        {"quality choice without request numbers",
         {},
         kQuality33,
         kLevel16,
         kSize17,
         1920,
         1080,
         {1, 33, 253, 143, -1},
         33,
         ""},
        {"request level leads past the quality choice",
         {-1, 8, -1},
         kQuality33,
         kLevel12,
         kSize33,
         1920,
         1080,
         {0, 64, 512, 512, 8},
         33,
         ""},
        {"request size leads past the quality choice",
         {-1, -1, 17},
         kQuality33,
         kLevel8,
         kSize33,
         1920,
         1080,
         {0, 64, 512, 512, 8},
         17,
         ""},
        {"advanced: square level 8",
         {},
         kAdvanced,
         kLevel8,
         kSize33,
         1920,
         1080,
         {0, 64, 512, 512, 8},
         33,
         ""},
        {"advanced: square level 8, native size",
         {},
         kAdvanced,
         kLevel8,
         kNativeSize,
         1920,
         1080,
         {0, 64, 512, 512, 8},
         64,
         ""},
        {"advanced: square resampled up",
         {-1, -1, 100},
         kAdvanced,
         kLevel8,
         kNativeSize,
         1920,
         1080,
         {0, 64, 512, 512, 8},
         100,
         ""},
        {"level 12 falls back to the largest grid",
         {},
         kAdvanced,
         kLevel12,
         kSize33,
         1920,
         1080,
         kFit127,
         127,
         kLevel12Warning},
        {"level 10 in 720p",
         {},
         kAdvanced,
         kLevel10,
         kNativeSize,
         1280,
         720,
         {1, 97, 1274, 717, -1},
         97,
         "Requested HALD 10 (1000x1000) does not fit 1280x720. Using Auto Native 97 (1274x717)."},
        {"level 16 in UHD starts its fallback at 127",
         {},
         kAdvanced,
         kLevel16,
         kNativeSize,
         3840,
         2160,
         kFit127,
         127,
         "Requested HALD 16 (4096x4096) does not fit 3840x2160. Using Auto Native 127 "
         "(1909x1074)."},
        {"request level 16 fits 4096 square",
         {-1, 16, -1},
         kAdvanced,
         kLevel8,
         kSize33,
         4096,
         4096,
         {0, 256, 4096, 4096, 16},
         33,
         ""},
        {"request level 4",
         {-1, 4, -1},
         kAdvanced,
         kLevel16,
         kSize17,
         64,
         64,
         {0, 16, 64, 64, 4},
         17,
         ""},
        {"request auto native over the level choice",
         {-1, 0, -1},
         kQuality33,
         kLevel8,
         kNativeSize,
         1920,
         1080,
         kFit127,
         127,
         ""},
        {"auto choice over a request level",
         {-1, 8, -1},
         kAdvanced,
         kAutoLevel,
         kNativeSize,
         1920,
         1080,
         kFit127,
         127,
         ""},
        {"auto native with a different size warns",
         {},
         kAdvanced,
         kAutoLevel,
         kSize17,
         1280,
         720,
         {1, 97, 1274, 717, -1},
         97,
         "Frame-fit HALD requires native LUT size 97. Ignoring requested 17."},
        {"auto native with request size warns",
         {-1, 0, 33},
         kAdvanced,
         kLevel8,
         kNativeSize,
         1920,
         1080,
         kFit127,
         127,
         "Frame-fit HALD requires native LUT size 127. Ignoring requested 33."},
        {"unknown choice indices mean level 8 and size 33",
         {},
         9,
         9,
         9,
         1920,
         1080,
         {0, 64, 512, 512, 8},
         33,
         ""},
    };
    // An index outside its list, 9 in the last case, resolves as level 8 with size 33 instead of
    // failing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HaldLayoutSpec spec;
        int lutSize = 0;
        std::string error;
        std::string warning;
        ASSERT_TRUE(resolvePresetLayout(settingsFor(c.request), c.quality, c.level, c.size, c.width,
                                        c.height, spec, lutSize, error, &warning))
            << error;
        // With the native size choice a fallback warns in one line; a size from the choice or the
        // request that differs from the grid's adds the line naming it.
        EXPECT_EQ(spec, c.spec);
        EXPECT_EQ(lutSize, c.lutSize);
        EXPECT_EQ(warning, c.warning);
        EXPECT_EQ(error, "");
    }
}

TEST(LayoutResolution, FailuresLeaveTheCallersLayout) {
    struct Failure {
        Request request;
        int quality, level, width, height;
        std::string error;
    };
    // A request size over 127 fails even beside a request quality, which otherwise ignores
    // LUT_SIZE. Size 100, from the request or quality index 4, fails in 640x480 because 100³ =
    // 1000000 cells exceed its 307200 pixels; 1x1 and 2x3 hold no auto-native grid, and level 4 in
    // 1x1 reports the requested level.
    const Failure cases[] = {
        {{128, -1, -1},
         kAdvanced,
         kLevel8,
         1920,
         1080,
         "LUT size exceeds the supported maximum of 127."},
        {{33, -1, 200},
         kAdvanced,
         kLevel8,
         1920,
         1080,
         "LUT size exceeds the supported maximum of 127."},
        {{-1, -1, 200},
         kAdvanced,
         kLevel8,
         1920,
         1080,
         "LUT size exceeds the supported maximum of 127."},
        {{100, -1, -1},
         kAdvanced,
         kLevel8,
         640,
         480,
         "Resolution 640x480 is too small for 100x100x100 LUT."},
        {{}, 4, kLevel8, 640, 480, "Resolution 640x480 is too small for 100x100x100 LUT."},
        {{-1, 0, -1}, kAdvanced, kLevel8, 1, 1, "Frame is too small for Auto Native HALD."},
        {{}, kAdvanced, kAutoLevel, 2, 3, "Frame is too small for Auto Native HALD."},
        {{-1, 1, -1}, kAdvanced, kLevel8, 1920, 1080, "Unsupported HALD level 1."},
        {{-1, 17, -1}, kAdvanced, kLevel8, 1920, 1080, "Unsupported HALD level 17."},
        {{}, kAdvanced, kLevel4, 1, 1, "Resolution 1x1 is too small for requested HALD level 4."},
    };
    // Every failing case starts from this spec, which must come back unchanged and with no
    // warning.
    const HaldLayoutSpec callers{0, 64, 512, 512, 8};
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.error);
        HaldLayoutSpec spec = callers;
        int lutSize = 0;
        std::string error;
        std::string warning;
        EXPECT_FALSE(resolvePresetLayout(settingsFor(c.request), c.quality, c.level, kSize33,
                                         c.width, c.height, spec, lutSize, error, &warning));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(spec, callers);
        EXPECT_EQ(warning, "");
    }
}

TEST(LayoutResolution, LutSizeForAKnownLayout) {
    const HaldLayoutSpec square8{0, 64, 512, 512, 8};
    const HaldLayoutSpec fit33{1, 33, 253, 143, -1};
    struct SizeCase {
        HaldLayoutSpec layout;
        int requested, choice, size;
        std::string message;
    };
    // A square layout takes the request's size, then the size choice, with native meaning its cube
    // size of 64; a frame-fit layout always keeps its own N, and a differing size from choice or
    // request only brings the message naming it.
    const SizeCase cases[] = {
        {square8, -1, kNativeSize, 64, ""},
        {square8, 100, kNativeSize, 100, ""},
        {square8, -1, kSize17, 17, ""},
        {fit33, -1, kSize33, 33, ""},
        {fit33, -1, kNativeSize, 33, ""},
        {fit33, -1, kSize17, 33,
         "Frame-fit HALD requires native LUT size 33. Ignoring requested 17."},
        {fit33, 65, kSize33, 33,
         "Frame-fit HALD requires native LUT size 33. Ignoring requested 65."},
    };
    for (const SizeCase& c : cases) {
        TriggerSettings s;
        s.lutSize = c.requested;
        std::string message;
        EXPECT_EQ(resolveLutSizeForLayout(s, c.choice, c.layout, message), c.size);
        EXPECT_EQ(message, c.message);
    }
}

// What an option says is what it resolves to: a square level keeps its own size, a preset or
// size option gives the size its label names.
TEST(LayoutResolution, EveryOptionResolvesToWhatItsLabelSays) {
    const TriggerSettings none = settingsFor({});
    // Each quality option but Advanced must start its label with NxNxN and resolve to that size in
    // a 3840x2160 frame; rfind at position 0 tests the start.
    for (int i = 0; i < static_cast<int>(params::kLutQualityOptions.size()); ++i) {
        const params::SizeOption& option = params::kLutQualityOptions[static_cast<std::size_t>(i)];
        if (option.value == params::kSizeAdvanced)
            continue;
        const std::string n = std::to_string(option.value);
        EXPECT_EQ(std::string(option.label).rfind(n + "x" + n + "x" + n, 0), 0u) << option.label;
        HaldLayoutSpec layout;
        int lutSize = 0;
        std::string error;
        ASSERT_TRUE(resolvePresetLayout(none, i, kLevel8, kSize33, 3840, 2160, layout, lutSize,
                                        error, nullptr))
            << error;
        EXPECT_EQ(lutSize, option.value) << option.label;
    }
    // Each square level option, resolved through Advanced in 4096x4096, where level 16's square
    // fits, keeps its level and gets the native size level², 64 for level 8.
    for (int i = 0; i < static_cast<int>(params::kHaldLevelOptions.size()); ++i) {
        const params::SizeOption& option = params::kHaldLevelOptions[static_cast<std::size_t>(i)];
        if (option.value == params::kSizeAutoNative)
            continue;
        EXPECT_EQ(std::string(option.label).rfind("Level " + std::to_string(option.value) + " ", 0),
                  0u)
            << option.label;
        HaldLayoutSpec layout;
        int lutSize = 0;
        std::string error;
        ASSERT_TRUE(resolvePresetLayout(none, params::kLutQualityAdvanced, i, kNativeSize, 4096,
                                        4096, layout, lutSize, error, nullptr))
            << error;
        EXPECT_EQ(layout.level, option.value) << option.label;
        EXPECT_EQ(lutSize, option.value * option.value) << option.label;
    }
    for (int i = 0; i < static_cast<int>(params::kLutSizeOptions.size()); ++i) {
        const params::SizeOption& option = params::kLutSizeOptions[static_cast<std::size_t>(i)];
        // Against a square level 8, the native option gives 64 and every other size option the
        // size its label names.
        const HaldLayoutSpec square{HaldLayoutSpec::kSquare, 64, 512, 512, 8};
        std::string message;
        const int size = resolveLutSizeForLayout(none, i, square, message);
        if (option.value == params::kSizeNative) {
            EXPECT_EQ(size, 64);
            continue;
        }
        const std::string n = std::to_string(option.value);
        EXPECT_EQ(std::string(option.label).rfind(n + "x" + n + "x" + n, 0), 0u) << option.label;
        EXPECT_EQ(size, option.value) << option.label;
    }
}

} // namespace
} // namespace zv
