#pragma once

#include "app/capture/CaptureSettings.h"
#include "app/platform/AdminRunner.h"
#include "app/platform/FileRevealer.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/resolve/PluginManager.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/WindowServices.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

// What a scene is drawn over: a settings store of its own filled with the demo settings, and
// services that never open a panel, a prompt or the network.
class ScreenshotContext {
public:
    ScreenshotContext();
    ~ScreenshotContext();

    zv::CaptureSettings& settings() { return *m_settings; }
    zv::GlobalShortcuts& shortcuts() { return *m_shortcuts; }
    zv::PluginManager& pluginManager() { return *m_pluginManager; }
    zv::WindowServices services();
    const QTemporaryDir& dir() const { return m_dir; }

private:
    class Updates : public zv::UpdateControls {
    public:
        void checkForUpdates() override {}
        bool automaticallyChecksForUpdates() const override { return m_automatic; }
        void setAutomaticallyChecksForUpdates(bool enabled) override { m_automatic = enabled; }

    private:
        bool m_automatic = true;
    };
    class Panels : public zv::OpenPanels {
    public:
        std::optional<QString> run(const zv::OpenPanelRequest&, QWidget*) override {
            return std::nullopt;
        }
    };
    class Admin : public zv::AdminRunner {
    public:
        zv::AdminResult run(const zv::AdminCommand&) override;
    };
    class Revealer : public zv::FileRevealer {
    public:
        void revealFolder(const QString&) override {}
        void revealFile(const QString&) override {}
    };

    QTemporaryDir m_dir;
    std::unique_ptr<zv::CaptureSettings> m_settings;
    std::unique_ptr<zv::GlobalShortcuts> m_shortcuts;
    Updates m_updates;
    Panels m_panels;
    Admin m_admin;
    Revealer m_revealer;
    std::unique_ptr<zv::PluginManager> m_pluginManager;
};

// One picture: its file name (without ".png") and how to build the widget it shows. The widget
// is shown offscreen, given a moment for its layout, grabbed and deleted.
struct ScreenshotScene {
    QString name;
    std::function<QWidget*(ScreenshotContext&)> make;
};

// Adds scenes to the program's list; call from a static initialiser in a *Scenes.cpp file:
//   static const bool registered = registerScreenshotScenes({{"panel-idle", ...}});
bool registerScreenshotScenes(std::vector<ScreenshotScene> scenes);
std::vector<ScreenshotScene>& screenshotScenes();
