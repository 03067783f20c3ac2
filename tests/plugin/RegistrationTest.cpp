// The two effects as a host sees them after loading and describing the bundle.

#include "BundleFixture.h"

#include <algorithm>

using zv::ofxhost::Effect;
using zv::ofxhost::PropertySet;

namespace {

// Adds nothing to the fixture; the tests use its bundle, plugin lookup and the two effect
// identifiers.
class RegistrationTest : public BundleFixture {};

// The bundle must list exactly two effects, the current one at index 0 and the legacy one at index
// 1, each told apart by its label.
TEST_F(RegistrationTest, OffersTheCurrentThenTheLegacyEffect) {
    // ASSERT, so the indices 0 and 1 used below are known to exist.
    ASSERT_EQ(bundle->pluginCount(), 2);
    const struct {
        int index;
        const char* id;
        const char* label;
    } expected[] = {{0, currentId, "Zelo Vantis"}, {1, legacyId, "Zelo Vantis (Legacy)"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        auto& p = bundle->plugin(e.index);
        EXPECT_EQ(p.identifier(), e.id);
        EXPECT_EQ(p.api(), kOfxImageEffectPluginApi);
        // Both effects report API version 1 and plugin version 1.0.
        EXPECT_EQ(p.apiVersion(), 1);
        EXPECT_EQ(p.versionMajor(), 1u);
        EXPECT_EQ(p.versionMinor(), 0u);
        // describe must succeed before descriptor() is read, so a failure here stops this row.
        ASSERT_EQ(p.describe(), kOfxStatOK);
        const PropertySet& props = p.descriptor()->properties();
        EXPECT_EQ(props.getString(kOfxPropLabel), e.label);
        EXPECT_EQ(props.getString(kOfxPropShortLabel), e.label);
        EXPECT_EQ(props.getString(kOfxPropLongLabel), e.label);
    }
}

// Both effects must carry the same effect-wide answers, and each is described again under its own
// identifier.
TEST_F(RegistrationTest, DescribesTheEffectWideProperties) {
    for (const char* id : {currentId, legacyId}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(plugin(id).describe(), kOfxStatOK);
        const PropertySet& props = plugin(id).descriptor()->properties();
        EXPECT_EQ(props.getString(kOfxImageEffectPluginPropGrouping), "Orrin Labs");
        EXPECT_EQ(props.getString(kOfxPropPluginDescription), "Generate 3D LUTs from HALD images");
        // The filter context comes first, then general; a vector comparison makes this order
        // significant.
        EXPECT_EQ(props.getStrings(kOfxImageEffectPropSupportedContexts),
                  (std::vector<std::string>{kOfxImageEffectContextFilter,
                                            kOfxImageEffectContextGeneral}));
        // 32-bit float is the only pixel depth offered.
        EXPECT_EQ(props.getStrings(kOfxImageEffectPropSupportedPixelDepths),
                  std::vector<std::string>{kOfxBitDepthFloat});
        EXPECT_EQ(props.getString(kOfxImageEffectPluginRenderThreadSafety),
                  kOfxImageEffectRenderFullySafe);
        // This property is checked as the string "true", not as an integer.
        EXPECT_EQ(props.getString(kOfxImageEffectPropNoSpatialAwareness), "true");
        for (const char* off :
             {kOfxImageEffectPluginPropSingleInstance, kOfxImageEffectPluginPropHostFrameThreading,
              kOfxImageEffectPropSupportsMultiResolution, kOfxImageEffectPropSupportsTiles,
              kOfxImageEffectPropTemporalClipAccess,
              kOfxImageEffectPluginPropFieldRenderTwiceAlways,
              kOfxImageEffectPropSupportsMultipleClipPARs,
              kOfxImageEffectPropSupportsMultipleClipDepths}) {
            // Streams the property name, because the same line checks all eight flags.
            EXPECT_EQ(props.getInt(off), 0) << off;
        }
        // No GPU render of any kind is offered.
        for (const std::string& name : props.names()) {
            for (const char* gpu : {"OpenGL", "OpenCL", "Cuda", "CUDA", "Metal"}) {
                EXPECT_EQ(name.find(gpu), std::string::npos) << name;
            }
        }
    }
}

// Both effects and both contexts get the same clips, page, groups and parameters.
TEST_F(RegistrationTest, DescribesEveryContextOfBothEffectsAlike) {
    // The current effect in the filter context is the reference that every other combination must
    // match, including itself.
    ASSERT_EQ(plugin().describeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
    const Effect& reference = *plugin().contextDescriptor(kOfxImageEffectContextFilter);
    // The two clips are "Source" and "Output".
    ASSERT_EQ(reference.clips().size(), 2u);
    EXPECT_EQ(reference.params().size(), 14u); // page, two groups, eleven parameters
    for (const char* id : {currentId, legacyId}) {
        for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
            SCOPED_TRACE(std::string(id) + " " + context);
            ASSERT_EQ(plugin(id).describeInContext(context), kOfxStatOK);
            const Effect& other = *plugin(id).contextDescriptor(context);
            ASSERT_EQ(other.clips().size(), reference.clips().size());
            for (std::size_t i = 0; i < reference.clips().size(); ++i) {
                EXPECT_EQ(other.clips()[i]->name(), reference.clips()[i]->name());
                // Whole property sets are compared, so any extra, missing or different property on
                // a clip fails the check.
                EXPECT_TRUE(other.clips()[i]->properties() == reference.clips()[i]->properties());
            }
            // Parameters are compared by position, so their order must match in every context as
            // well as their contents.
            ASSERT_EQ(other.params().size(), reference.params().size());
            for (std::size_t i = 0; i < reference.params().size(); ++i) {
                EXPECT_EQ(other.params()[i]->name(), reference.params()[i]->name());
                EXPECT_EQ(other.params()[i]->type(), reference.params()[i]->type());
                EXPECT_TRUE(other.params()[i]->properties() == reference.params()[i]->properties())
                    << reference.params()[i]->name();
            }
        }
    }
}

// Clips are checked in the general context only; the test above already shows the filter context
// describes the same clips.
TEST_F(RegistrationTest, DefinesTheSourceAndOutputClips) {
    ASSERT_EQ(plugin().describeInContext(kOfxImageEffectContextGeneral), kOfxStatOK);
    const Effect& effect = *plugin().contextDescriptor(kOfxImageEffectContextGeneral);
    const PropertySet& source = effect.findClip("Source")->properties();
    const PropertySet& output = effect.findClip("Output")->properties();
    for (const PropertySet* clip : {&source, &output}) {
        EXPECT_EQ(clip->getStrings(kOfxImageEffectPropSupportedComponents),
                  std::vector<std::string>{kOfxImageComponentRGBA});
        EXPECT_EQ(clip->getInt(kOfxImageEffectPropSupportsTiles), 0);
    }
    // Temporal access and the mask flag are checked on the source clip only.
    EXPECT_EQ(source.getInt(kOfxImageEffectPropTemporalClipAccess), 0);
    EXPECT_EQ(source.getInt(kOfxImageClipPropIsMask), 0);
}

} // namespace
