/*
 * Lays out the fake application folder. The library path is the folder plus the platform's library
 * suffix, and the socket path is beside the library. The function stops at the first failed check,
 * in this order: socket length, source file, folder creation, copy. Each failure leaves its
 * message in error, and the paths are filled in even then.
 */
#include "testing/resolve-sim/FakeAppFolder.h"

#include "app/platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv::sim {

// Unix socket addresses hold at most 107 bytes.
constexpr qsizetype kMaxSocketPath = 107;

FakeApp layOutFakeApp(const QString& appFolder, const QString& libraryFile) {
    FakeApp app;
    app.libraryPath = QDir(appFolder).absolutePath() + platformPaths().scriptLibrarySuffix;
    const QString folder = QFileInfo(app.libraryPath).absolutePath();
    app.socketPath = folder + QLatin1Char('/') + QLatin1String(kSocketName);
    // Measured in local 8-bit bytes, because that encoding is what the socket address holds.
    if (app.socketPath.toLocal8Bit().size() > kMaxSocketPath) {
        app.error = app.socketPath + QStringLiteral(": too long for a Unix socket (at most 107 "
                                                    "bytes); choose a shorter application folder");
        return app;
    }
    if (!QFileInfo(libraryFile).isFile()) {
        app.error = libraryFile + QStringLiteral(": no scripting library there to lay out");
        return app;
    }
    if (!QDir().mkpath(folder)) {
        app.error = folder + QStringLiteral(": cannot be created");
        return app;
    }
    // QFile::copy refuses to overwrite an existing file, so an old copy is removed first.
    QFile::remove(app.libraryPath);
    QFile library(libraryFile);
    if (!library.copy(app.libraryPath))
        app.error =
            app.libraryPath + QStringLiteral(": cannot be written: ") + library.errorString();
    return app;
}

} // namespace zv::sim
