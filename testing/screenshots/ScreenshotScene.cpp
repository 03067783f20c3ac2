/*
 * Builds the per-scene context and keeps the program's scene list. The context's constructor
 * points the capture settings and the global shortcuts at one INI file in its temporary directory,
 * fills in demo naming values, and makes an empty plug-in folder before building the plug-in
 * manager over it with the inert admin runner and revealer. services() hands out these and the
 * inert update and panel stubs by reference, so the context must outlive any window built from it.
 */
#include "testing/screenshots/ScreenshotScene.h"

#include "app/platform/PlatformPaths.h"

#include <QDir>
#include <QSettings>

ScreenshotContext::ScreenshotContext() {
    // Both stores read and write this same file, which goes away with the temporary directory.
    const QString store = m_dir.filePath(QStringLiteral("settings.ini"));
    m_settings = std::make_unique<zv::CaptureSettings>(
        std::make_unique<QSettings>(store, QSettings::IniFormat), zv::linuxPlatformPaths());
    m_shortcuts = std::make_unique<zv::GlobalShortcuts>(
        std::make_unique<QSettings>(store, QSettings::IniFormat));
    m_shortcuts->declare(QStringLiteral("captureLut"), {37, 768}, QStringLiteral("Capture LUT"));
    m_shortcuts->declare(QStringLiteral("customExport"), {40, 768},
                         QStringLiteral("Custom Export"));

    // The demo settings a colourist might have.
    m_settings->setOutputDirectory(QDir::homePath() + QStringLiteral("/LUTs/Feature"));
    m_settings->setShowName(QStringLiteral("NightShift"));
    m_settings->setIdtName(QStringLiteral("ARRI"));
    m_settings->setOdtName(QStringLiteral("Rec709"));
    m_settings->setNoteName(QStringLiteral("Day"));
    m_settings->setVersionNumber(3);
    m_settings->setResolveAppPath(QStringLiteral("/opt/resolve"));

    const QString plugins = m_dir.filePath(QStringLiteral("OFX/Plugins"));
    QDir().mkpath(plugins);
    m_pluginManager = std::make_unique<zv::PluginManager>(
        plugins, m_dir.filePath(QStringLiteral("ZeloVantis.ofx.bundle")), m_admin, m_revealer);
}

ScreenshotContext::~ScreenshotContext() = default;

zv::WindowServices ScreenshotContext::services() {
    return {*m_settings, *m_shortcuts, m_updates, m_panels, *m_pluginManager};
}

// Every command asked of the admin runner reports cancelled with no message, so nothing runs with
// raised rights.
zv::AdminResult ScreenshotContext::Admin::run(const zv::AdminCommand&) {
    return {zv::AdminResult::Outcome::cancelled, QString()};
}

std::vector<ScreenshotScene>& screenshotScenes() {
    // Built on first call, so registrations made while other files initialise their statics find
    // it ready, whatever order those files run in.
    static std::vector<ScreenshotScene> scenes;
    return scenes;
}

bool registerScreenshotScenes(std::vector<ScreenshotScene> scenes) {
    for (auto& scene : scenes) {
        screenshotScenes().push_back(std::move(scene));
    }
    // The result exists only so a registration can initialise a static bool.
    return true;
}
