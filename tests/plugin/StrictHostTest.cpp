// The bundle in a host as strict as real ones are: each switch of the test host, and all of them
// together, with both modes. The HALD Generator must still draw its pattern and the LUT Generator
// must still capture it and answer the request.

#include "CaptureFixture.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

using zv::ofxhost::FloatImage;
using zv::ofxhost::RenderRequest;
using zv::ofxhost::Strictness;
using zv::test::Pattern;
using zv::test::readFile;

namespace {

const std::string requestId = "6fa459ea-ee8a-3ca4-894e-db77e160355e";

struct StrictCase {
    const char* name;
    Strictness rules;
    OfxRectI bounds;       // of the images; the render window is {0, 0, 96, 64}
    OfxPointD renderScale; // the window is that of the scaled frame
};

void PrintTo(const StrictCase& c, std::ostream* out) {
    *out << c.name;
}

// The render window's part of an image: the plug-in writes nothing outside it.
FloatImage windowOf(const FloatImage& image) {
    FloatImage part(OfxRectI{0, 0, 96, 64}, 0, 0, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            std::copy_n(image.pixel(x, y), 4, part.pixel(x, y));
    return part;
}

// What a host may not know of the effect and clip descriptors: every optional hint.
const std::set<std::string> optionalNames = {kOfxImageEffectPropSupportsMultipleClipDepths,
                                             kOfxImageEffectPropSupportsMultipleClipPARs,
                                             kOfxImageEffectPluginPropFieldRenderTwiceAlways,
                                             kOfxImageEffectPluginPropHostFrameThreading,
                                             kOfxImageEffectPropSupportsMultiResolution,
                                             kOfxImageEffectPropTemporalClipAccess,
                                             kOfxImageEffectPropSupportsTiles,
                                             kOfxImageClipPropIsMask,
                                             kOfxImageEffectPropNoSpatialAwareness,
                                             kOfxImageEffectPluginPropSingleInstance,
                                             kOfxImageEffectPluginPropGrouping};

StrictCase make(const char* name, void (*change)(Strictness&), OfxRectI bounds = {0, 0, 96, 64},
                OfxPointD scale = {1.0, 1.0}) {
    Strictness rules;
    change(rules);
    return {name, rules, bounds, scale};
}

const StrictCase cases[] = {
    make("FixedPropertyTables", [](Strictness&) {}),
    make("OptionalPropertiesUnknown", [](Strictness& r) { r.undefinedProperties = optionalNames; }),
    make("ParamWritesRefusedInActions", [](Strictness& r) { r.refuseParamWritesInActions = true; }),
    make("PaddedRows", [](Strictness& r) { r.rowPadding = 12; }),
    make("NegativeRowBytes", [](Strictness& r) { r.negativeRowBytes = true; }),
    make("BoundsLargerThanTheWindow", [](Strictness&) {}, {-16, -8, 130, 90}),
    make("HalfRenderScale", [](Strictness&) {}, {0, 0, 96, 64}, {0.5, 0.5}),
    make("EverySwitch",
         [](Strictness& r) {
             r.undefinedProperties = optionalNames;
             r.refuseParamWritesInActions = true;
             r.rowPadding = 4;
             r.negativeRowBytes = true;
         },
         {-16, -8, 130, 90}, {0.5, 0.5}),
};

class StrictHostTest : public zv::test::CaptureFixture,
                       public ::testing::WithParamInterface<StrictCase> {};

TEST_P(StrictHostTest, BothModesDrawCaptureAndAnswer) {
    const StrictCase& c = GetParam();
    host.setStrictness(c.rules);
    const std::string cube = scratch.file("strict.cube");
    writeRequest("OUTPUT_PATH=" + cube + "\nLUT_QUALITY=17\nREQUEST_ID=" + requestId + "\n");

    // Saved with an explicit level behind the default preset: opening switches to
    // "Advanced...", or, where the host refuses the write, still opens.
    auto hald = open({{"haldLevel", 3}, {"lutQuality", 1}});
    auto lut = open({{"mode", 1}});
    ASSERT_TRUE(hald && lut);
    EXPECT_EQ(hald->intParam("lutQuality"), c.rules.refuseParamWritesInActions ? 1 : 5);
    hald->setParam("lutQuality", 0);
    lut->setParam("lutQuality", 0);

    RenderRequest request;
    request.renderWindow = OfxRectI{0, 0, 96, 64};
    request.renderScale = c.renderScale;
    const FloatImage drawn = renderPattern(*hald, c.bounds, request);
    const auto source = frameSource(c.bounds);
    EXPECT_EQ(patternMismatches(windowOf(drawn), Pattern::grid(17, 86, 58), source.get()), "");
    EXPECT_EQ(hald->stringParam("status"), "Ready");

    auto graded = std::make_shared<FloatImage>(grade.applied(drawn));
    lut->setSourceImage(graded);
    FloatImage passed(c.bounds, -1, -1, -1, -1);
    ASSERT_EQ(lut->render(request, passed), kOfxStatOK);
    EXPECT_EQ(readFile(resultPath(requestId)),
              "REQUEST_ID=" + requestId + "\nSTATUS=success\nMESSAGE=\nOUTPUT_PATH=" + cube + "\n");
    EXPECT_FALSE(requestWaits());
    // A refused status write costs only the status line.
    EXPECT_EQ(lut->stringParam("status"),
              c.rules.refuseParamWritesInActions ? "Ready" : "Saved: " + cube);
    const auto written = zv::test::readCube(cube);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->table, grade.lattice(17));
    // The pass-through inside the window.
    long differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            for (int k = 0; k < 4; ++k)
                differing += passed.pixel(x, y)[k] != graded->pixel(x, y)[k] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, StrictHostTest, ::testing::ValuesIn(cases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
