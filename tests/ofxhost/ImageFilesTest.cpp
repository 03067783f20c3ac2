/*
 * Tests writeImage and readImage, which store a FloatImage together with its bounds in a file
 * whose format follows the extension. A .raw file keeps its header in a ".txt" sidecar beside it,
 * and .exr is tried only when exrSupported() reports it. Each test works in its own folder, named
 * from the process id and the test name, which TearDown removes.
 */
#include "testing/ofxhost/ImageFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace zv::ofxhost;

namespace {

class ImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zv-imagefiles-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Every float gets i * 0.5 - 3, e.g. index 0 gives -3 and index 7 gives 0.5, so values are
    // distinct, fractional and partly negative. Any shifted or reordered value changes the
    // comparison; alpha is overwritten too.
    static FloatImage sample(OfxRectI bounds) {
        FloatImage image(bounds, 0, 0, 0, 1);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            image.pixels[i] = float(i) * 0.5f - 3.0f;
        }
        return image;
    }

    std::filesystem::path folder;
};

TEST_F(ImageFilesTest, RoundTripsImagesWithAnyBounds) {
    std::vector<std::string> names = {"frame.raw"};
    if (exrSupported()) {
        names.push_back("frame.exr");
    }
    for (const std::string& name : names) {
        for (OfxRectI bounds :
             {OfxRectI{0, 0, 5, 3}, OfxRectI{-4, -2, 3, 6}, OfxRectI{2, 1, 4, 9}}) {
            SCOPED_TRACE(name);
            const FloatImage written = sample(bounds);
            const std::string path = (folder / name).string();
            std::string error;
            ASSERT_TRUE(writeImage(path, written, error)) << error;
            FloatImage read;
            ASSERT_TRUE(readImage(path, read, error)) << error;
            EXPECT_EQ(read.bounds.x1, bounds.x1);
            EXPECT_EQ(read.bounds.y1, bounds.y1);
            EXPECT_EQ(read.bounds.x2, bounds.x2);
            EXPECT_EQ(read.bounds.y2, bounds.y2);
            EXPECT_EQ(read.pixels, written.pixels);
        }
    }
}

TEST_F(ImageFilesTest, RefusesARawImageThatDoesNotMatchItsSidecar) {
    const std::string path = (folder / "bad.raw").string();
    std::string error;
    ASSERT_TRUE(writeImage(path, sample(OfxRectI{0, 0, 2, 2}), error));
    // The sidecar claims 3x2 bounds for data written as 2x2, so reading must fail with an error
    // that names the file.
    std::ofstream(path + ".txt") << "zv-float-rgba 1\nbounds 0 0 3 2\n";
    FloatImage read;
    EXPECT_FALSE(readImage(path, read, error));
    EXPECT_NE(error.find(path), std::string::npos);

    // A sidecar without its first header line is refused as well.
    std::ofstream(path + ".txt") << "bounds 0 0 2 2\n";
    EXPECT_FALSE(readImage(path, read, error));
    // A missing file fails, and the error names it.
    EXPECT_FALSE(readImage((folder / "missing.raw").string(), read, error));
    EXPECT_NE(error.find("missing.raw"), std::string::npos);
}

} // namespace
