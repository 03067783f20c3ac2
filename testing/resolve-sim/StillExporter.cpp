#include "testing/resolve-sim/StillExporter.h"

#include "testing/resolve-sim/DpxWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace zv::sim {
namespace {

bool writeText(const QString& path, const QString& text) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile replaces the target only on commit, so a failed open or a short write never
    // commits the file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int code8(float v) {
    // Non-finite values become 0 and the rest are clamped to 0..1 and rounded; for example 0.5
    // gives 127.5, which lround makes 128.
    const float clamped = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(clamped * 255.0f));
}

bool writeJpeg(const Image& frame, const QString& path) {
    QImage picture(frame.width, frame.height, QImage::Format_RGB888);
    for (int y = 0; y < frame.height; ++y) {
        uchar* line = picture.scanLine(frame.height - 1 - y); // our rows run bottom-up
        for (int x = 0; x < frame.width; ++x)
            for (int c = 0; c < 3; ++c)
                line[3 * x + c] = static_cast<uchar>(code8(frame.pixel(x, y)[c]));
    }
    // Saved as JPEG at quality 90.
    return picture.save(path, "JPG", 90);
}

} // namespace

bool isStillFormat(const QString& format) {
    return format == QLatin1String("drx") || format == QLatin1String("jpg") ||
           format == QLatin1String("dpx");
}

bool writeStillFiles(const Still& still, const Image& frame, const QString& base,
                     const QString& format, StillExportMode mode) {
    if (!isStillFormat(format) || mode == StillExportMode::Fail)
        return false;
    if (mode == StillExportMode::NoFiles)
        return true;
    // A "drx" export has no picture, so it goes straight to the grade file.
    const bool picture = format != QLatin1String("drx");
    if (picture) {
        const QString path = base + QLatin1Char('.') + format;
        const bool written =
            format == QLatin1String("jpg") ? writeJpeg(frame, path) : writeDpx(frame, path);
        if (!written)
            return false;
    }
    if (mode == StillExportMode::ImageOnly)
        return true;
    return writeText(base + QStringLiteral(".drx"), still.grade);
}

std::optional<Still> readStillFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !isStillFormat(info.suffix()))
        return std::nullopt;
    Still still;
    // For a .jpg or .dpx the Still keeps its default grade; only a .drx is read.
    if (info.suffix() == QLatin1String("drx")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        still.grade = QString::fromUtf8(file.readAll());
    }
    return still;
}

} // namespace zv::sim
