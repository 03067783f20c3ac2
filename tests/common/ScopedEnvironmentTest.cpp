// The guard the suites put around their changes to the environment and the working folder.

#include "tests/ScopedEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Whatever a test set, changed again or removed comes back as it was before the first change:
// a value as that value, and a variable that was not there as absent, not as empty.
TEST(ScopedEnvironment, PutsBackTheFirstValueOfEveryVariable) {
    ::setenv("ZV_GUARD_SET", "before", 1);
    ::unsetenv("ZV_GUARD_UNSET");
    {
        zv::test::ScopedEnvironment environment;
        environment.set("ZV_GUARD_SET", "first");
        environment.set("ZV_GUARD_SET", "second");
        environment.unset("ZV_GUARD_SET");
        environment.set("ZV_GUARD_UNSET", "");
        environment.set("ZV_GUARD_UNSET", "now");
        EXPECT_EQ(variable("ZV_GUARD_SET"), std::nullopt);
        EXPECT_EQ(variable("ZV_GUARD_UNSET"), "now");
    }
    EXPECT_EQ(variable("ZV_GUARD_SET"), "before");
    EXPECT_EQ(variable("ZV_GUARD_UNSET"), std::nullopt);
    ::unsetenv("ZV_GUARD_SET");
}

// Inside a function that a failed ASSERT would leave early.
TEST(ScopedEnvironment, PutsBackTheWorkingFolder) {
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path elsewhere = std::filesystem::temp_directory_path();
    [&] {
        zv::test::ScopedEnvironment environment;
        ASSERT_TRUE(environment.changeDirectory(elsewhere));
        ASSERT_FALSE(environment.changeDirectory(elsewhere / "zv-no-such-folder"))
            << "a folder that cannot be entered";
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(elsewhere));
    }();
    EXPECT_EQ(std::filesystem::current_path(), start);
}

} // namespace
