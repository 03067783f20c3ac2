/*
 * Checks how loadScreenshot picks a picture from a list of names, two source folders and a list of
 * loose fallback paths. For each name in turn it tries the first folder and then the second, and
 * only after every name does it reach the fallbacks. Files that are missing or will not decode are
 * passed over, and nothing found gives an empty optional. Each picture is given its own width, so
 * the width read back shows which place answered. A last test loads the wizard's pictures from the
 * compiled resource prefix.
 */
#include "app/windows/setup/ScreenshotLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Pictures told apart by their widths, in a compiled-picture folder, a shipped folder and loose.
class ScreenshotLookupTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("named"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("shipped"))));
        // The compiled-picture folder comes first and the shipped folder second; only the first
        // ends in a slash, so both spellings of a folder reach the lookup.
        sources = {dir.filePath(QStringLiteral("named/")), dir.filePath(QStringLiteral("shipped"))};
    }
    // Writes a red picture, width by 10 pixels, under the temporary folder and returns its full
    // path. A failed save marks the test failed but still returns the path.
    QString picture(const QString& path, int width) {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(dir.filePath(path)));
        return dir.filePath(path);
    }
    // Turns "nothing loaded" into 0. That is never mistaken for a found picture, because every
    // picture here is at least 1 pixel wide.
    int widthOf(const QStringList& names, const QStringList& fallbacks) {
        const std::optional<QImage> image = loadScreenshot(names, fallbacks, sources);
        return image ? image->width() : 0;
    }

    QTemporaryDir dir;
    ImageSources sources;
};

TEST_F(ScreenshotLookupTest, NamesComeBeforeFallbacksAndTheCompiledPictureFirst) {
    const QString loose = picture(QStringLiteral("loose.png"), 3);
    // Only the loose file exists so far, so its width 3 answers; each picture added below takes
    // over from the one before it, 3 then 2 then 1.
    EXPECT_EQ(widthOf({QStringLiteral("intro-icon")}, {loose}), 3);
    picture(QStringLiteral("shipped/intro-icon.png"), 2);
    EXPECT_EQ(widthOf({QStringLiteral("intro-icon")}, {loose}), 2);
    picture(QStringLiteral("named/intro-icon.png"), 1);
    EXPECT_EQ(widthOf({QStringLiteral("intro-icon")}, {loose}), 1);

    // The second name is tried only after both places of the first.
    picture(QStringLiteral("shipped/setup_02.png"), 5);
    // The first name exists in neither folder, so its fallback would give 3; the 5 shows the
    // second name's shipped picture wins over the loose file.
    EXPECT_EQ(widthOf({QStringLiteral("setuo_02"), QStringLiteral("setup_02")}, {loose}), 5);
}

TEST_F(ScreenshotLookupTest, WhatDoesNotLoadIsSkipped) {
    // With no names and no fallbacks there is nothing to try, so the result is empty rather than a
    // null image.
    EXPECT_EQ(loadScreenshot({}, {}, sources), std::nullopt);
    QFile notAnImage(dir.filePath(QStringLiteral("shipped/setuo_01.png")));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("not a picture");
    notAnImage.close();
    const QString loose = picture(QStringLiteral("loose.png"), 4);
    // The missing path and the text file saved under a picture name both fail to load, so the
    // search moves on to the third fallback and returns width 4.
    EXPECT_EQ(widthOf({QStringLiteral("setuo_01")},
                      {dir.filePath(QStringLiteral("missing.png")), notAnImage.fileName(), loose}),
              4);
}

TEST(ApplicationPicturesTest, TheWizardsPicturesAreCompiledIn) {
    for (const char* name : {"intro-icon", "setuo_01", "setuo_02"}) {
        const std::optional<QImage> image =
            loadScreenshot({QString::fromLatin1(name)}, {}, {QStringLiteral(":/images/"), {}});
        ASSERT_TRUE(image) << name;
        EXPECT_FALSE(image->isNull()) << name;
    }
}

} // namespace
} // namespace zv
