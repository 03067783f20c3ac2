// How an instance keeps its panel in step with the mode and the LUT size choice.

#include "BundleFixture.h"

using zv::ofxhost::Instance;

namespace {

// Enabled only in "LUT Generator" mode.
const char* const lutGeneratorParams[] = {"lutSize",      "lutTitle", "lutDescription",
                                          "outputPath",   "saveLut",  "decimalPrecision",
                                          "clampOutput01"};

class ModesTest : public BundleFixture {
protected:
    // lutQuality, haldLevel and mode stay enabled in both modes, and status is never enabled.
    static void expectMode(const Instance& node, bool lutGenerator) {
        for (const char* name : lutGeneratorParams) {
            EXPECT_EQ(node.isEnabled(name), lutGenerator) << name;
        }
        EXPECT_TRUE(node.isEnabled("lutQuality"));
        EXPECT_TRUE(node.isEnabled("haldLevel"));
        EXPECT_TRUE(node.isEnabled("mode"));
        EXPECT_FALSE(node.isEnabled("status"));
    }

    // The level and size are secret exactly when the advanced choices are hidden.
    static void expectAdvancedShown(const Instance& node, bool shown) {
        EXPECT_EQ(node.isSecret("haldLevel"), !shown);
        EXPECT_EQ(node.isSecret("lutSize"), !shown);
    }
};

TEST_F(ModesTest, NewInstanceIsAHaldGeneratorWithTheAdvancedChoicesHidden) {
    auto node = open();
    ASSERT_TRUE(node);
    expectMode(*node, false);
    expectAdvancedShown(*node, false);
}

TEST_F(ModesTest, SwitchingTheModeEnablesAndDisablesTheLutGeneratorParameters) {
    auto node = open();
    ASSERT_TRUE(node);
    // Mode 1 is the LUT generator and 0 the Hald generator; editParam goes through the instance's
    // change handling and returns its status.
    ASSERT_EQ(node->editParam("mode", 1), kOfxStatOK);
    expectMode(*node, true);
    ASSERT_EQ(node->editParam("mode", 0), kOfxStatOK);
    expectMode(*node, false);
}

TEST_F(ModesTest, AdvancedShowsTheLevelAndSizeAndAPresetHidesThemAgain) {
    auto node = open();
    ASSERT_TRUE(node);
    // Quality 5 is the advanced choice that reveals haldLevel and lutSize.
    ASSERT_EQ(node->editParam("lutQuality", 5), kOfxStatOK);
    expectAdvancedShown(*node, true);
    node->setParam("haldLevel", 4);
    node->setParam("lutSize", 5);
    // Going back to a preset hides the advanced parameters but leaves the values set while they
    // were shown.
    ASSERT_EQ(node->editParam("lutQuality", 2), kOfxStatOK);
    expectAdvancedShown(*node, false);
    EXPECT_EQ(node->intParam("haldLevel"), 4);
    EXPECT_EQ(node->intParam("lutSize"), 5);
    EXPECT_EQ(node->intParam("lutQuality"), 2);
}

TEST_F(ModesTest, IgnoresChangesThatAreNotTheUsersOwn) {
    // Neither reason is a user's edit, so the instance must leave the panel as it is and not act
    // on saveLut, which keeps the status at "Ready".
    for (const char* reason : {kOfxChangePluginEdited, kOfxChangeTime}) {
        SCOPED_TRACE(reason);
        auto node = open();
        ASSERT_TRUE(node);
        node->setParam("mode", 1);
        EXPECT_EQ(node->instanceChanged("mode", reason), kOfxStatOK);
        expectMode(*node, false);
        node->setParam("lutQuality", 5);
        EXPECT_EQ(node->instanceChanged("lutQuality", reason), kOfxStatOK);
        expectAdvancedShown(*node, false);
        EXPECT_EQ(node->instanceChanged("saveLut", reason), kOfxStatOK);
        EXPECT_EQ(node->stringParam("status"), "Ready");
    }
}

// Opening an instance whose saved level or size differs from the defaults under preset 1 must
// switch it to quality 5 so those choices stay visible. A non-default preset keeps its level
// hidden.
TEST_F(ModesTest, SavedExplicitChoicesBehindTheDefaultPresetOpenInAdvanced) {
    const struct {
        const char* what;
        zv::ofxhost::ParamValues saved;
        int lutQuality;
        bool shown;
    } cases[] = {
        {"level 12 behind preset 33", {{"haldLevel", 3}}, 5, true},
        {"size 64 behind preset 33", {{"lutSize", 2}}, 5, true},
        {"defaults", {}, 1, false},
        {"preset 17 keeps its level", {{"lutQuality", 0}, {"haldLevel", 3}}, 0, false},
        {"advanced stays advanced", {{"lutQuality", 5}}, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto node = open(c.saved);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->intParam("lutQuality"), c.lutQuality);
        expectAdvancedShown(*node, c.shown);
        // Opening must not alter any saved value.
        for (const auto& [name, value] : c.saved) {
            EXPECT_EQ(node->param(name), value) << name;
        }
    }
}

TEST_F(ModesTest, SavedLutGeneratorOpensWithItsParametersEnabled) {
    // A LUT generator saved under the legacy id, in the general context, must also open with its
    // parameters enabled.
    auto node = open({{"mode", 1}}, kOfxImageEffectContextGeneral, legacyId);
    ASSERT_TRUE(node);
    expectMode(*node, true);
}

} // namespace
