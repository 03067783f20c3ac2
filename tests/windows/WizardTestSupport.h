#pragma once

// What the wizard's tests build it over: a settings store of their own, a shortcut store in the
// same file, panels and a login item that the test answers, and a plug-in manager over a
// temporary plug-in folder whose administrator prompt is always cancelled.
#include "app/capture/CaptureSettings.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/resolve/PluginManager.h"
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/LoginItemControls.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/WindowServices.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QDir>
#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>

namespace zv::test {

class FakePanels : public OpenPanels {
public:
    std::optional<QString> run(const OpenPanelRequest& request, QWidget*) override {
        requests.append(request);
        if (answers.empty() || !answers.front()) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        const QString answer = *answers.front();
        answers.pop_front();
        return answer;
    }
    // The next panels' answers in order; none means Cancel.
    std::deque<std::optional<QString>> answers;
    QList<OpenPanelRequest> requests;
};

class FakeLoginItem : public LoginItemControls {
public:
    bool isEnabled() const override { return enabled; }
    std::optional<QString> setEnabled(bool on) override {
        calls.append(on);
        if (refusal)
            return refusal;
        enabled = on;
        return std::nullopt;
    }
    bool enabled = false;
    // The system's reason for refusing every change, while set.
    std::optional<QString> refusal;
    QList<bool> calls;
};

class NoUpdates : public UpdateControls {
public:
    void checkForUpdates() override {}
    bool automaticallyChecksForUpdates() const override { return true; }
    void setAutomaticallyChecksForUpdates(bool) override {}
};

class CancelledPrompt : public AdminRunner {
public:
    AdminResult run(const AdminCommand&) override {
        return {AdminResult::Outcome::cancelled, QStringLiteral("User cancelled.")};
    }
};

class NoRevealer : public FileRevealer {
public:
    void revealFolder(const QString&) override {}
    void revealFile(const QString&) override {}
};

class WizardServices {
    // First, so that it outlives everything that writes into it.
    QTemporaryDir m_dir;

public:
    WizardServices() {
        const QString store = m_dir.filePath(QStringLiteral("settings.ini"));
        settings = std::make_unique<CaptureSettings>(
            std::make_unique<QSettings>(store, QSettings::IniFormat), linuxPlatformPaths());
        shortcuts = std::make_unique<GlobalShortcuts>(
            std::make_unique<QSettings>(store, QSettings::IniFormat));
        QDir().mkpath(pluginsFolder());
        pluginManager = std::make_unique<PluginManager>(
            pluginsFolder(), m_dir.filePath(QStringLiteral("app/ZeloVantis.ofx.bundle")), admin,
            revealer);
    }

    QString pluginsFolder() const { return m_dir.filePath(QStringLiteral("OFX/Plugins")); }
    const QTemporaryDir& dir() const { return m_dir; }

    // The prerequisite checks of a machine with neither the colour application nor Python.
    std::unique_ptr<PrerequisitesState> checksOnEmptyMachine() const {
        PlatformPaths paths = linuxPlatformPaths();
        paths.resolveAppCandidates = {m_dir.filePath(QStringLiteral("no-resolve"))};
        paths.pythonCandidates = {m_dir.filePath(QStringLiteral("no-python"))};
        return std::make_unique<PrerequisitesState>(paths);
    }

    WindowServices services() {
        return {*settings, *shortcuts, updates, panels, *pluginManager, loginItem};
    }

    std::unique_ptr<CaptureSettings> settings;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    FakePanels panels;
    FakeLoginItem loginItem;
    NoUpdates updates;
    CancelledPrompt admin;
    NoRevealer revealer;
    std::unique_ptr<PluginManager> pluginManager;
};

} // namespace zv::test
