#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

// The wizard's pictures (the welcome icon, the two node-setup screenshots), looked up by name
// with absolute fallback paths after all names. Nothing is cached and nothing is reported: a
// picture that is missing or does not decode is simply not found.
namespace zv {

struct ImageSources {
    // Pictures compiled into the application, as "<prefix><name>.svg" or "<prefix><name>.png".
    QString compiledPrefix;
    // A folder of PNG files shipped beside the application, as "<folder>/<name>.png".
    QString resourceFolder;
};

// The application's own sources: its compiled pictures and share/zelovantis/images next to it.
ImageSources applicationImageSources();

// For each name in order: the compiled picture, then the shipped PNG; then each fallback path in
// order. The first that loads, or none.
std::optional<QImage> loadScreenshot(const QStringList& names, const QStringList& fallbacks,
                                     const ImageSources& sources = applicationImageSources());

} // namespace zv
