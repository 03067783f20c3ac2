// The parameter set every instance of either effect carries, as described to the host.

#include "BundleFixture.h"

#include <optional>
#include <vector>

using zv::ofxhost::Param;
using zv::ofxhost::ParamValue;
using zv::ofxhost::PropertySet;

namespace {

// One row per parameter, holding what the host must read back from that parameter's descriptor.
// The alternative held in defaultValue picks how the default is checked: int for choice indices,
// integers and booleans, std::string for text, and std::monostate for the push button, which has
// no default and is not checked for animation.
struct Expected {
    const char* name;
    const char* type;
    const char* label;
    const char* hint;
    std::vector<std::string> options;
    ParamValue defaultValue;
    const char* parent;
    // True only for "haldLevel" and "lutSize", the two Advanced-mode choices, which the host must
    // keep hidden.
    bool secret;
    // False only for "status", which shows information and is not edited.
    bool enabled;
    const char* stringMode; // nullptr for other kinds
};

// Built once on first call and shared by both tests that walk it. Rows follow the page's child
// order, but every lookup goes by name, so reordering rows changes nothing the tests check.
const std::vector<Expected>& table() {
    static const std::vector<Expected> rows = {
        {"mode",
         kOfxParamTypeChoice,
         "Mode",
         "HALD Generator: Creates identity HALD image\nLUT Generator: Extracts LUT from processed "
         "HALD",
         {"HALD Generator", "LUT Generator"},
         0,
         "ModeGroup",
         false,
         true,
         nullptr},
        {"lutQuality",
         kOfxParamTypeChoice,
         "LUT Size",
         "LUT cube size. In HALD Generator mode, creates the matching native HALD pattern.\nIn "
         "LUT Generator mode, extracts the LUT at this size.\nEach preset ensures zero "
         "interpolation error.",
         {"17x17x17 (Fast)", "33x33x33", "64x64x64", "65x65x65", "100x100x100", "Advanced..."},
         1,
         "LutGroup",
         false,
         true,
         nullptr},
        {"haldLevel",
         kOfxParamTypeChoice,
         "HALD Level",
         "HALD image resolution level (Advanced mode)\nHigher levels = more precision but "
         "larger images\nAuto Native fits the highest native HALD into the current frame (max "
         "127 cube).",
         {"Level 4 (64x64)", "Level 8 (512x512)", "Level 10 (1000x1000)", "Level 12 (1728x1728)",
          "Level 16 (4096x4096)", "Auto Native (Frame-fit)"},
         1,
         "LutGroup",
         true,
         true,
         nullptr},
        {"lutSize",
         kOfxParamTypeChoice,
         "LUT Size (Advanced)",
         "Output LUT cube size (Advanced mode)",
         {"17x17x17 (Fast)", "33x33x33 (Standard)", "64x64x64 (HALD 8 Native)",
          "65x65x65 (High Quality)", "100x100x100 (HALD 10 Native)",
          "Auto Native (Match HALD, max 127)"},
         1,
         "LutGroup",
         true,
         true,
         nullptr},
        {"decimalPrecision",
         kOfxParamTypeInteger,
         "Decimal Precision",
         "Number of decimal places in .cube file output",
         {},
         10,
         "LutGroup",
         false,
         true,
         nullptr},
        {"clampOutput01",
         kOfxParamTypeBoolean,
         "Clamp Output 0..1",
         "Clamp LUT output values to [0, 1] before writing the .cube file",
         {},
         1,
         "LutGroup",
         false,
         true,
         nullptr},
        {"lutTitle",
         kOfxParamTypeString,
         "Title",
         "Title for the LUT file",
         {},
         std::string("Custom LUT"),
         "LutGroup",
         false,
         true,
         kOfxParamStringIsSingleLine},
        {"lutDescription",
         kOfxParamTypeString,
         "Description",
         "Description for the LUT file",
         {},
         std::string(),
         "LutGroup",
         false,
         true,
         kOfxParamStringIsSingleLine},
        {"outputPath",
         kOfxParamTypeString,
         "Output Path",
         "Path to save the .cube file",
         {},
         std::string(),
         "LutGroup",
         false,
         true,
         kOfxParamStringIsFilePath},
        {"saveLut",
         kOfxParamTypePushButton,
         "Save LUT",
         "Extract and save the LUT from the processed HALD image",
         {},
         std::monostate{},
         "LutGroup",
         false,
         true,
         nullptr},
        {"status",
         kOfxParamTypeString,
         "Status",
         "Status information",
         {},
         std::string("Ready"),
         "",
         false,
         false,
         kOfxParamStringIsSingleLine},
    };
    return rows;
}

class ParametersTest : public BundleFixture {
protected:
    // Each call describes the filter context again and returns that context's descriptor, so
    // callers take the reference once and keep it.
    const zv::ofxhost::Effect& described() {
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_EQ(plugin().describeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
        return *plugin().contextDescriptor(kOfxImageEffectContextFilter);
    }
};

TEST_F(ParametersTest, DescribesEachParameterExactly) {
    const auto& effect = described();
    for (const Expected& e : table()) {
        // Tags every failure below with the parameter's name, since one loop checks all eleven
        // rows.
        SCOPED_TRACE(e.name);
        const Param* param = effect.findParam(e.name);
        // A missing parameter ends the whole test here, not just this row.
        ASSERT_NE(param, nullptr);
        const PropertySet& props = param->properties();
        EXPECT_EQ(param->type(), e.type);
        // The label, short label and long label must all carry the same text.
        for (const char* label : {kOfxPropLabel, kOfxPropShortLabel, kOfxPropLongLabel}) {
            EXPECT_EQ(props.getString(label), e.label);
        }
        EXPECT_EQ(props.getString(kOfxParamPropHint), e.hint);
        EXPECT_EQ(props.getString(kOfxParamPropParent), e.parent);
        EXPECT_EQ(props.getInt(kOfxParamPropSecret), e.secret ? 1 : 0);
        EXPECT_EQ(props.getInt(kOfxParamPropEnabled), e.enabled ? 1 : 0);
        // Compared as std::string because both sides are const char*, and comparing them directly
        // would compare addresses, not text.
        if (e.type == std::string(kOfxParamTypeChoice)) {
            // Only choices are checked for options; the empty option lists of the other rows are
            // never compared.
            EXPECT_EQ(props.getStrings(kOfxParamPropChoiceOption), e.options);
        }
        // Rows that are not text, and so have no string mode, skip this check.
        if (e.stringMode != nullptr) {
            EXPECT_EQ(props.getString(kOfxParamPropStringMode), e.stringMode);
        }
        // For example, "clampOutput01" must read back 1 and "decimalPrecision" 10 through the
        // integer getter.
        if (std::holds_alternative<int>(e.defaultValue)) {
            EXPECT_EQ(props.getInt(kOfxParamPropDefault), std::get<int>(e.defaultValue));
        } else if (std::holds_alternative<std::string>(e.defaultValue)) {
            EXPECT_EQ(props.getString(kOfxParamPropDefault), std::get<std::string>(e.defaultValue));
        }
        // Every parameter with a value is fixed over time.
        if (!std::holds_alternative<std::monostate>(e.defaultValue)) {
            // "saveLut" is the only row this skips, because its default is std::monostate.
            EXPECT_EQ(props.getInt(kOfxParamPropAnimates), 0);
        }
    }
}

// The hard limits are 1 to 16 and the slider range is 4 to 12; the default of 10 from the table
// lies inside both.
TEST_F(ParametersTest, LimitsTheDecimalPrecision) {
    const PropertySet& props = described().findParam("decimalPrecision")->properties();
    EXPECT_EQ(props.getInt(kOfxParamPropMin), 1);
    EXPECT_EQ(props.getInt(kOfxParamPropMax), 16);
    EXPECT_EQ(props.getInt(kOfxParamPropDisplayMin), 4);
    EXPECT_EQ(props.getInt(kOfxParamPropDisplayMax), 12);
}

// The single page "Controls" must list each group just before the parameters inside it. The vector
// comparison makes this order part of the contract.
TEST_F(ParametersTest, LaysOutOnePageWithTwoGroups) {
    const auto& effect = described();
    const Param* page = effect.findParam("Controls");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->type(), kOfxParamTypePage);
    EXPECT_EQ(page->properties().getStrings(kOfxParamPropPageChild),
              (std::vector<std::string>{"ModeGroup", "mode", "LutGroup", "lutQuality", "haldLevel",
                                        "lutSize", "decimalPrecision", "clampOutput01", "lutTitle",
                                        "lutDescription", "outputPath", "saveLut", "status"}));
    // A local table for the two group parameters, which the main table leaves out because they
    // have no value.
    const struct {
        const char* name;
        const char* label;
        const char* hint;
    } groups[] = {{"ModeGroup", "Mode", "Plugin operation mode"},
                  {"LutGroup", "LUT Settings", "Settings for LUT extraction"}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        const Param* group = effect.findParam(g.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->type(), kOfxParamTypeGroup);
        EXPECT_EQ(group->properties().getString(kOfxPropLabel), g.label);
        EXPECT_EQ(group->properties().getString(kOfxPropShortLabel), g.label);
        EXPECT_EQ(group->properties().getString(kOfxPropLongLabel), g.label);
        EXPECT_EQ(group->properties().getString(kOfxParamPropHint), g.hint);
    }
}

// Both effects are checked, this time in the general context, with no parameter overrides passed
// to open.
TEST_F(ParametersTest, NewInstanceStartsAtTheDefaults) {
    for (const char* id : {currentId, legacyId}) {
        SCOPED_TRACE(id);
        auto node = open({}, kOfxImageEffectContextGeneral, id);
        ASSERT_TRUE(node);
        for (const Expected& e : table()) {
            // The whole variant is compared, so the alternative must match as well as the value.
            // For example, "saveLut" must read back as std::monostate.
            EXPECT_EQ(node->param(e.name), e.defaultValue) << e.name;
        }
    }
}

} // namespace
