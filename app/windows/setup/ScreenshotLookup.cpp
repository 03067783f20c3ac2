/*
 * Finds the wizard's pictures. For each candidate name it tries the compiled-in resources as SVG
 * then PNG, then the PNG folder shipped next to the executable, and after all names it tries the
 * fallback paths as full file paths. The first file that exists and decodes wins. SVG drawings are
 * rasterised on load, and other files are decoded by QImage from their contents.
 */
#include "app/windows/setup/ScreenshotLookup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace zv {

namespace {

// Drawings are rendered at twice their own size so that they stay sharp when shown scaled.
constexpr int kSvgScale = 2;

std::optional<QImage> loadImageFile(const QString& path) {
    // A path that does not exist, an SVG with an empty default size, or a file QImage cannot
    // decode all give no image.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid() || renderer.defaultSize().isEmpty())
            return std::nullopt;
        // The drawing is rendered at twice its default size, so a 120 by 80 drawing becomes 240 by
        // 160. The image is filled transparent first because a new QImage holds uninitialised
        // pixels.
        QImage image(renderer.defaultSize() * kSvgScale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        return image;
    }
    QImage image(path);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

ImageSources applicationImageSources() {
    return {QStringLiteral(":/images/"),
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zelovantis/images")};
}

std::optional<QImage> loadScreenshot(const QStringList& names, const QStringList& fallbacks,
                                     const ImageSources& sources) {
    for (const QString& name : names) {
        // An empty prefix or folder skips that source altogether. This lets callers search only
        // one of the two sources, or only the fallbacks.
        if (!sources.compiledPrefix.isEmpty()) {
            for (const char* suffix : {".svg", ".png"}) {
                if (auto image =
                        loadImageFile(sources.compiledPrefix + name + QLatin1String(suffix)))
                    return image;
            }
        }
        if (!sources.resourceFolder.isEmpty()) {
            if (auto image = loadImageFile(sources.resourceFolder + QLatin1Char('/') + name +
                                           QStringLiteral(".png")))
                return image;
        }
    }
    for (const QString& path : fallbacks) {
        if (auto image = loadImageFile(path))
            return image;
    }
    return std::nullopt;
}

} // namespace zv
