#pragma once

#include "testing/desktop/TestDesktop.h"

#include <cstdio>
#include <gtest/gtest.h>

// The main of a GoogleTest program that runs on the test desktop, with App (QApplication or
// QGuiApplication) as its application object. Listing the tests needs no desktop: discovery runs
// them at build time, when there is none.
namespace zv::test {

template <typename App> int runOnTestDesktop(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QString error;
    if (!TestDesktop::enter(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    App app(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace zv::test
