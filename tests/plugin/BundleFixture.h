#pragma once

#include "ScratchFolder.h"
#include "testing/ofxhost/OfxHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Loads the built bundle into a fresh test host for each test. The plug-in looks for capture
// requests in the test's own scratch folder ($TMPDIR while the test runs).
class BundleFixture : public ::testing::Test {
protected:
    static constexpr const char* currentId = "com.orrinlabs.zelovantis";
    static constexpr const char* legacyId = "com.orrinlabs.mireth";

    void SetUp() override {
        bundle = host.loadBundle(ZV_PLUGIN_BUNDLE_DIR, error);
        ASSERT_TRUE(bundle) << error;
    }

    zv::ofxhost::Plugin& plugin(const char* id = currentId) {
        zv::ofxhost::Plugin* found = bundle->findPlugin(id);
        if (found == nullptr) {
            throw std::runtime_error(std::string("bundle lacks ") + id);
        }
        return *found;
    }

    std::unique_ptr<zv::ofxhost::Instance>
    open(const zv::ofxhost::ParamValues& saved = {},
         const std::string& context = kOfxImageEffectContextFilter, const char* id = currentId) {
        auto instance = plugin(id).createInstance(context, saved, error);
        EXPECT_TRUE(instance) << error;
        return instance;
    }

    zv::test::ScratchFolder scratch;
    zv::test::TempFolderOverride tempFolder{scratch.path().string()};
    zv::ofxhost::Host host;
    std::string error;
    std::unique_ptr<zv::ofxhost::Bundle> bundle;
};
