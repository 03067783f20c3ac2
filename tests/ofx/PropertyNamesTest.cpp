// Hosts find properties by their text, so a name whose value differs from the one hosts use is a
// property the host never sees. These are the values that once differed.

#include "ofxImageEffect.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PropertyNamesTest, ValuesAreTheOnesHostsUse) {
    const struct {
        const char* name;
        std::string value;
        std::string expected;
    } cases[] = {
        {"kOfxImageEffectPropSupportsMultipleClipDepths",
         kOfxImageEffectPropSupportsMultipleClipDepths, "OfxImageEffectPropMultipleClipDepths"},
        {"kOfxImageEffectPropProjectPixelAspectRatio", kOfxImageEffectPropProjectPixelAspectRatio,
         "OfxImageEffectPropPixelAspectRatio"},
        {"kOfxImageEffectPropSupportsOverlays", kOfxImageEffectPropSupportsOverlays,
         "OfxImageEffectPropSupportsOverlays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

} // namespace
