// Draws every registered scene into <folder>/<name>.png. Runs on the offscreen platform unless
// the environment names another. Optional further arguments pick scenes by name prefix.
#include "testing/screenshots/ScreenshotScene.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    // Set only when unset, so the caller's environment can name another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // mid(1) drops the program name; the first remaining argument is the output folder.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zv-screenshots <folder> [scene-prefix ...]\n");
        return 2;
    }
    const QDir folder(args.first());
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "zv-screenshots: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QStringList prefixes = args.mid(1);
    int written = 0;
    for (const ScreenshotScene& scene : screenshotScenes()) {
        // With prefixes, a scene is drawn only if its name starts with one of them; with none,
        // every scene is drawn.
        if (!prefixes.isEmpty() &&
            std::none_of(prefixes.begin(), prefixes.end(),
                         [&](const QString& p) { return scene.name.startsWith(p); })) {
            continue;
        }
        // A fresh context per scene, so no scene sees another's settings; it is destroyed at the
        // end of the iteration, after the widget that holds references into it.
        ScreenshotContext context;
        QWidget* widget = scene.make(context);
        widget->show();
        // Fifty milliseconds of events let layouts and zero-delay timers, such as the scroll to
        // the end, run before the grab.
        QTest::qWait(50);
        const QString file = folder.filePath(scene.name + QStringLiteral(".png"));
        // A failed write stops the run with status 1 and keeps the files already written.
        if (!widget->grab().save(file)) {
            std::fprintf(stderr, "zv-screenshots: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        delete widget;
        ++written;
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(folder.path()));
    return 0;
}
