/*
 * Checks the file names both sides agree on, and that joinPath puts exactly one slash between
 * folder and name, also after a trailing slash or the root.
 */
#include "common/CaptureFiles.h"

#include <gtest/gtest.h>

TEST(CaptureFiles, NamesBothSidesAgreeOn) {
    EXPECT_EQ(zv::kRequestFileName, "mireth_request.tmp");
    EXPECT_EQ(zv::kResponseFileName, "mireth_response.tmp");
    EXPECT_EQ(zv::resultFileName("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
              "mireth_result_6F9619FF-8B86-D011-B42D-00C04FC964FF.tmp");
}

TEST(CaptureFiles, JoinPathAddsOneSeparator) {
    EXPECT_EQ(zv::joinPath("/tmp", "a"), "/tmp/a");
    EXPECT_EQ(zv::joinPath("/tmp/", "a"), "/tmp/a");
    EXPECT_EQ(zv::joinPath("/", "a"), "/a");
}
