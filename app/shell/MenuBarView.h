#pragma once

#include "app/shell/MenuBarContent.h"

#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

// The tray panel: header with version and capture status, the plug-in and capture banners, the
// settings area, the two capture buttons with their shortcut recorders and the bottom row. It
// shows what MenuBarContent computes from the services it observes and redraws on their change
// signals. Clicks that start work only emit a request; the shell carries it out through a queued
// call, so no click handler is on the stack while a capture runs.
namespace zv {

class CaptureService;
class CaptureSettings;
class GlobalShortcuts;
class MenuBarSettingsArea;
class OpenPanels;
class PanelBanner;
class PluginManager;
class SpinnerIndicator;

class MenuBarView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        CaptureSettings& settings;
        CaptureService& captureService;
        PluginManager& pluginManager;
        GlobalShortcuts& shortcuts;
        OpenPanels& panels;
    };

    // The services must outlive the panel. version: the application's version text (empty when
    // unknown); homeDirectory: shown as "~" in the destination row.
    MenuBarView(const Services& services, QString version, QString homeDirectory,
                const PlatformWords& words = platformWords(), QWidget* parent = nullptr);

    // What the panel shows now.
    MenuBarContent content() const;
    // Whether "Check for Updates..." takes clicks: only while the update service can check.
    void setCanCheckForUpdates(bool can);

    // For tests and screenshots.
    MenuBarSettingsArea* settingsArea() const { return m_settingsArea; }
    QLabel* versionLabel() const { return m_version; }
    QWidget* indicator() const;
    PanelBanner* pluginBanner() const { return m_pluginBanner; }
    PanelBanner* captureBanner() const { return m_captureBanner; }
    QPushButton* captureButton() const { return m_captureButton; }
    QPushButton* customExportButton() const { return m_customExportButton; }
    QToolButton* settingsButton() const { return m_settingsButton; }
    QMenu* pluginMenu() const { return m_pluginMenu; }
    QAbstractButton* showLastCaptureButton() const { return m_showLastCapture; }
    QAbstractButton* quitButton() const { return m_quit; }
    // Whether a modal panel started from here is open, during which the popup must stay.
    bool isRunningPanel() const;

    // Quit was asked for while a capture runs: the application ends once the capture has ended
    // (its HALD node switched off again), and the Quit button says so meanwhile.
    void showQuitPending();

    // The delayed window actions: each asks the shell to close the panel and, a moment later,
    // open the settings window, open the custom-export window or check for updates.
    void openSettings();
    void openCustomExport();
    void checkForUpdates();

    // Holds the panel to the height of the screen it is on: the banners' texts and the settings
    // scroll beyond what the screen leaves them. Called as the panel opens and whenever what it
    // shows changes.
    void keepOnScreen();
    // The height the panel may take from now on: the popup's room beside its icon. Without it, the
    // screen's free height less a window's frame.
    void setRoom(int height);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void captureRequested();
    void customExportRequested();
    void settingsRequested();
    void checkForUpdatesRequested();
    void installPluginRequested();
    void showPluginsFolderRequested();
    void showLastCaptureRequested(const QString& file);
    void quitRequested();

private:
    QWidget* makeHeader();
    QPushButton* makeCaptureButton(const QString& symbol, const QString& text,
                                   const QString& shortcutName);
    QWidget* makeBottomRow();
    void refresh();
    // The settings area's height with nothing of it scrolled away.
    int settingsHeight() const;

    Services m_services;
    QString m_appVersion;
    bool m_canCheckForUpdates = true;
    std::optional<int> m_room;
    PlatformWords m_words;

    QLabel* m_version = nullptr;
    QLabel* m_dot = nullptr;
    SpinnerIndicator* m_spinner = nullptr;
    QLabel* m_statusSymbol = nullptr;
    PanelBanner* m_pluginBanner = nullptr;
    PanelBanner* m_captureBanner = nullptr;
    MenuBarSettingsArea* m_settingsArea = nullptr;
    QScrollArea* m_settingsScroll = nullptr;
    QPushButton* m_captureButton = nullptr;
    QPushButton* m_customExportButton = nullptr;
    QToolButton* m_settingsButton = nullptr;
    QToolButton* m_pluginMenuButton = nullptr;
    QMenu* m_pluginMenu = nullptr;
    QAbstractButton* m_showLastCapture = nullptr;
    QAbstractButton* m_quit = nullptr;
};

} // namespace zv
