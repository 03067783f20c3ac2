/*
 * Puts real settings, shortcuts, plug-in manager, Resolve connector and capture service over one
 * QTemporaryDir, next to test doubles for the desktop-facing interfaces. The constructor first
 * points the Linux platform paths into that folder. It then builds the services in the order they
 * need each other: settings and shortcuts from store(), the plug-in manager over the bundle folder
 * it has just created, the connector from the paths, and the capture service over the connector.
 * Afterwards tests read the doubles' lists and counters to see what the shell asked for.
 */
#pragma once

#include "app/capture/CaptureAlerts.h"
#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/capture/TriggerFileManager.h"
#include "app/platform/AdminRunner.h"
#include "app/platform/FileRevealer.h"
#include "app/platform/GlobalShortcuts.h"
#include "app/platform/Notifier.h"
#include "app/platform/PlatformPaths.h"
#include "app/resolve/PluginManager.h"
#include "app/resolve/ResolveConnector.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The services the shell is built over, each test with its own: a settings store in a temporary
// folder, a plug-in folder and carried bundle there, a capture service whose alerts, notifier and
// folder panels are answered by the test, and nothing that touches the desktop.
namespace zv::test {

// Keeps each notification's title in the order given and drops the body, so tests can count or
// compare what the user was told.
class RecordingNotifier : public Notifier {
public:
    void notify(const QString& title, const QString&) override { titles << title; }
    QStringList titles;
};

class RefusingAlerts : public CaptureAlerts {
public:
    // Answers false to every overwrite prompt and gives a default PreflightAnswer to every
    // preflight warning, without showing anything.
    bool showOverwriteConfirmation(const QString&) override { return false; }
    PreflightAnswer showPreflightWarning(const QList<PreflightWarning>&) override { return {}; }
    void showCleanupFailure(const QString&) override {}
};

class NoAdmin : public AdminRunner {
public:
    // Every administrator command ends as unavailable with a fixed reason, and nothing is run.
    AdminResult run(const AdminCommand&) override {
        return {AdminResult::Outcome::unavailable, QStringLiteral("no administrator here")};
    }
};

class RecordingRevealer : public FileRevealer {
public:
    // Folders and files go into one list, in the order they were asked for.
    void revealFolder(const QString& folder) override { revealed << folder; }
    void revealFile(const QString& file) override { revealed << file; }
    QStringList revealed;
};

class ScriptedPanels : public OpenPanels {
public:
    // Records each request and returns the same scripted answer every time; that answer is an
    // empty optional unless a test sets one first.
    std::optional<QString> run(const OpenPanelRequest& request, QWidget*) override {
        requests << request;
        return answer;
    }
    std::optional<QString> answer;
    QList<OpenPanelRequest> requests;
};

class CountingUpdates : public UpdateControls {
public:
    // A test sets canCheck to false to turn update checks off, and checks counts the calls;
    // automatic checking always reports on and ignores changes.
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++checks; }
    bool automaticallyChecksForUpdates() const override { return true; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    int checks = 0;
    bool canCheck = true;
};

struct ShellFixture {
    ShellFixture() {
        // A failed temporary folder is reported, but construction goes on.
        EXPECT_TRUE(dir.isValid());
        paths = linuxPlatformPaths();
        // These candidates lie inside the temporary folder and are never created here.
        paths.resolveAppCandidates = {dir.filePath(QStringLiteral("resolve"))};
        paths.pythonCandidates = {dir.filePath(QStringLiteral("no-python"))};
        paths.ofxPluginsPath = dir.filePath(QStringLiteral("OFX/Plugins"));
        // The carried bundle is created before the PluginManager is given its path; the OFX
        // plug-in folder is left uncreated.
        QDir().mkpath(dir.filePath(QStringLiteral("carried/ZeloVantis.ofx.bundle")));
        // Each store() call opens a fresh QSettings on the same settings.ini, so settings and
        // shortcuts share one file.
        settings = std::make_unique<CaptureSettings>(store(), paths);
        shortcuts = std::make_unique<GlobalShortcuts>(store());
        pluginManager = std::make_unique<PluginManager>(
            paths.ofxPluginsPath, dir.filePath(QStringLiteral("carried/ZeloVantis.ofx.bundle")),
            admin, revealer);
        connector = std::make_unique<ResolveConnector>(paths);
        captureService = std::make_unique<CaptureService>(
            *connector, TriggerFileManager(dir.filePath(QStringLiteral("requests"))), alerts,
            notifier);
    }

    // The caller owns the returned store.
    std::unique_ptr<QSettings> store() const {
        return std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                           QSettings::IniFormat);
    }

    // Declared first, so it is built before every other member and destroyed after all of them.
    QTemporaryDir dir;
    PlatformPaths paths;
    RecordingNotifier notifier;
    RefusingAlerts alerts;
    NoAdmin admin;
    RecordingRevealer revealer;
    ScriptedPanels panels;
    CountingUpdates updates;
    std::unique_ptr<CaptureSettings> settings;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    std::unique_ptr<PluginManager> pluginManager;
    std::unique_ptr<ResolveConnector> connector;
    // Declared last, so it is destroyed before the connector and the doubles it was given.
    std::unique_ptr<CaptureService> captureService;
};

} // namespace zv::test
