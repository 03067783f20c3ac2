#pragma once

#include "app/capture/CaptureState.h"
#include "app/platform/PlatformWords.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QList>
#include <QString>
#include <optional>

// What the tray panel shows, computed from the states it observes: the status indicator, the
// banners, whether the capture buttons take clicks, the plug-in menu and the bottom row. The panel
// only draws this; tests read it as tables.
namespace zv {

struct MenuBarInputs {
    CaptureState state;
    std::optional<QString> lastCapturedFile;
    bool isPluginInstalled = false;
    std::optional<QString> installError;
    // The application's version text; empty when unknown.
    QString version;
    // Whether an update check can run (an update feed is configured).
    bool canCheckForUpdates = true;
};

// The symbol at the right end of the header.
struct StatusIndicatorContent {
    enum class Kind { dot, spinner, symbol };
    Kind kind = Kind::dot;
    QString symbol; // for Kind::symbol
    SymbolColor color = SymbolColor::grey;
    QString toolTip;

    bool operator==(const StatusIndicatorContent&) const = default;
};

// A row on a tinted background: symbol, text, and at most one button.
struct BannerContent {
    enum class Button { none, install, dismiss };
    QString symbol;
    SymbolColor color = SymbolColor::orange;
    QString text;
    // Whether the text is drawn in the banner's colour (else the primary colour).
    bool tintedText = false;
    Button button = Button::none;

    bool operator==(const BannerContent&) const = default;
};

struct PluginMenuItem {
    enum class Action { none, showPluginsFolder, installPlugin, checkForUpdates };
    enum class Kind { label, action, separator };
    Kind kind = Kind::action;
    QString text;
    QString symbol; // only the label has one
    Action action = Action::none;
    bool enabled = true;

    bool operator==(const PluginMenuItem&) const = default;
};

struct MenuBarContent {
    // Beside the title; "?" when the version is unknown.
    QString appVersion;
    StatusIndicatorContent indicator;
    std::optional<BannerContent> pluginBanner;
    std::optional<BannerContent> captureBanner;
    bool captureButtonsEnabled = true;
    QList<PluginMenuItem> pluginMenu;
    // The bottom row's button that shows the last written LUT; absent before any LUT was written.
    std::optional<QString> showLastCaptureText;
};

MenuBarContent menuBarContent(const MenuBarInputs& inputs, const PlatformWords& words);

} // namespace zv
