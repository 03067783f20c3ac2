/*
 * Test support for the settings and wizard windows. A fixture builds CaptureSettings and
 * GlobalShortcuts over one INI file in a temporary folder, and a PluginManager over a plug-in
 * folder in the same place. Fakes answer panels, dialogs, update controls, admin commands and
 * reveals: each one queues the answers a test plants and records every request, so a test can both
 * steer a window and check what it asked. services() gathers all of them into the WindowServices a
 * window is built from.
 */
#pragma once

#include "app/capture/CaptureSettings.h"
#include "app/platform/AdminRunner.h"
#include "app/platform/FileRevealer.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/platform/PlatformPaths.h"
#include "app/resolve/PluginManager.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/WindowServices.h"
#include "app/windows/widgets/OpenPanels.h"
#include "app/windows/widgets/SettingsDialogs.h"
#include "tests/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Panels and dialogs the test answers: each run takes the next queued answer (none when the
// queue is empty, as if cancelled) and records what was asked.
class ScriptedPanels : public zv::OpenPanels {
public:
    // The request is recorded before the queue is looked at, so a run answered as cancelled still
    // shows in requests.
    std::optional<QString> run(const zv::OpenPanelRequest& request, QWidget*) override {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Answers are taken from the front. A queued nullopt answers one run as cancelled and leaves
    // the later answers queued.
    std::deque<std::optional<QString>> answers;
    std::vector<zv::OpenPanelRequest> requests;
};

class ScriptedDialogs : public zv::SettingsDialogs {
public:
    struct Asked {
        QString message;
        QString prompt;
        QString proposedName;
    };
    // Save and open choices both draw from the one answers queue, in the order they are called;
    // the proposed name is kept so a test can check it.
    std::optional<QString> chooseSaveFile(const QString& message, const QString& prompt,
                                          const QString& proposedName, QWidget*) override {
        saves.push_back({message, prompt, proposedName});
        return next();
    }
    std::optional<QString> chooseOpenFile(const QString& message, const QString& prompt,
                                          QWidget*) override {
        // An open choice has no proposed name, so that field is left empty.
        opens.push_back({message, prompt, {}});
        return next();
    }
    // Alerts take no answer and leave the queue untouched.
    void showAlert(const QString& title, const QString& message, QWidget*) override {
        alerts.push_back({title, message});
    }

    std::deque<std::optional<QString>> answers;
    std::vector<Asked> saves;
    std::vector<Asked> opens;
    std::vector<std::pair<QString, QString>> alerts;

private:
    std::optional<QString> next() {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RecordingUpdates : public zv::UpdateControls {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    // Only counts the request, so a test reads checks to see how often the window asked for a
    // check.
    void checkForUpdates() override { ++checks; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool enabled) override { automatic = enabled; }
    int checks = 0;
    bool automatic = true;
    bool canCheck = true;
};

// A settings store of the test's own (an INI file in a temporary folder), the colour
// application's candidate places inside that folder, and answering fakes for everything else.
class SettingsWindowTest : public testing::Test {
protected:
    SettingsWindowTest() {
        EXPECT_TRUE(m_dir.isValid());
        // Starts from the Linux path set and replaces only the application candidates with two
        // names inside the temporary folder. Neither is created here, so no application is found
        // there unless a test makes one.
        m_paths = zv::linuxPlatformPaths();
        m_paths.resolveAppCandidates = {path("resolve-a"), path("resolve-b")};
        // The settings and the shortcuts each get their own QSettings from raw(), and all of them
        // point at the same INI file.
        settings = std::make_unique<zv::CaptureSettings>(raw(), m_paths);
        shortcuts = std::make_unique<zv::GlobalShortcuts>(raw());
        shortcuts->declare(QStringLiteral("captureLut"), {37, 768});
        // The plug-in folder exists from the start, but the bundle path beside it is not created
        // here.
        QDir().mkpath(path("OFX/Plugins"));
        pluginManager = std::make_unique<zv::PluginManager>(
            path("OFX/Plugins"), path("ZeloVantis.ofx.bundle"), m_admin, m_revealer);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The raw store, to plant values under their keys and to look at what was written.
    std::unique_ptr<QSettings> raw() const {
        // Each call opens a new QSettings on the one INI file, so each caller owns a separate
        // handle to the shared store.
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("settings.ini")),
                                           QSettings::IniFormat);
    }
    QVariant stored(const QString& key) const { return raw()->value(key); }

    zv::WindowServices services() {
        // Designated initializers must follow the declaration order of the WindowServices members.
        // The owned objects are dereferenced, and the fakes are passed as they are.
        return {.settings = *settings,
                .shortcuts = *shortcuts,
                .updates = updates,
                .panels = panels,
                .pluginManager = *pluginManager,
                .dialogs = dialogs};
    }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        // On failure, an ASSERT in a void helper ends only this helper, not the calling test. The
        // QFile closes when it goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<zv::CaptureSettings> settings;
    std::unique_ptr<zv::GlobalShortcuts> shortcuts;
    RecordingUpdates updates;
    ScriptedPanels panels;
    ScriptedDialogs dialogs;
    std::unique_ptr<zv::PluginManager> pluginManager;

private:
    class NoAdmin : public zv::AdminRunner {
    public:
        zv::AdminResult run(const zv::AdminCommand&) override {
            // Every admin command reports cancelled with empty text, and no command is carried
            // out.
            return {zv::AdminResult::Outcome::cancelled, QString()};
        }
    };
    class NoRevealer : public zv::FileRevealer {
    public:
        // Reveals neither act nor record anything.
        void revealFolder(const QString&) override {}
        void revealFile(const QString&) override {}
    };

    QTemporaryDir m_dir;
    zv::PlatformPaths m_paths;
    NoAdmin m_admin;
    NoRevealer m_revealer;
};
