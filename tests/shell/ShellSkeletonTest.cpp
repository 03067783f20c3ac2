#include <gtest/gtest.h>

// Placeholder until the shell's own suites land.
TEST(ShellSkeletonTest, Builds) { SUCCEED(); }
