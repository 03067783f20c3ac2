/*
 * Every name systemSymbolNames lists must have an existing resource path and render to a non-null
 * pixmap whose opaque pixels carry the asked tint; an unknown name gives an empty path and a null
 * pixmap.
 */
#include "app/windows/widgets/SystemSymbol.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Every symbol in the table has its own SVG compiled in, and draws in the colour asked for.
TEST(SystemSymbolTest, EveryNamedSymbolDrawsInItsTint) {
    for (const QString& name : systemSymbolNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFile::exists(systemSymbolPath(name)));
        const QImage image = systemSymbolPixmap(name, QSize(32, 32), Qt::red).toImage();
        ASSERT_FALSE(image.isNull());
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels at or below this opacity are skipped, since partly transparent edges need
                // not carry the full colour.
                if (pixel.alpha() > 200) {
                    ++painted;
                    EXPECT_EQ(pixel.red(), 255);
                    EXPECT_EQ(pixel.green(), 0);
                }
            }
        }
        // An empty image would pass the colour checks with nothing drawn, so at least one opaque
        // pixel is required.
        EXPECT_GT(painted, 0);
    }
}

TEST(SystemSymbolTest, UnknownNameDrawsNothing) {
    EXPECT_TRUE(systemSymbolPath("no.such.symbol").isEmpty());
    EXPECT_TRUE(systemSymbolPixmap("no.such.symbol", QSize(16, 16), Qt::red).isNull());
}

} // namespace
} // namespace zv
