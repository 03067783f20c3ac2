#pragma once

#include "plugin/CubeWriterInternal.h"

#include <gtest/gtest.h>
#include <string>

namespace zv::test {

// Runs each test of a suite once for each way the writer formats, so that the scalar way runs on
// processors with AVX2 too; a way the processor lacks is skipped, saying so.
class EachEntryLineWay : public ::testing::TestWithParam<EntryLineWay> {
protected:
    void SetUp() override {
        if (!takeEntryLineWayForTesting(GetParam()))
            GTEST_SKIP() << "this processor has no vector instructions (AVX2)";
    }
    // Back to the default: the vector way where there is one.
    void TearDown() override { takeEntryLineWayForTesting(EntryLineWay::vector); }
};

inline std::string entryLineWayName(const ::testing::TestParamInfo<EntryLineWay>& info) {
    return info.param == EntryLineWay::vector ? "Vector" : "Scalar";
}

} // namespace zv::test

// Instantiates the TEST_Ps of suite for both ways.
#define ZV_FOR_EACH_ENTRY_LINE_WAY(suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Ways, suite, ::testing::Values(::zv::EntryLineWay::vector, ::zv::EntryLineWay::scalar),    \
        ::zv::test::entryLineWayName)
