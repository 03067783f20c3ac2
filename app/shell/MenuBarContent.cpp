/*
 * Turns the panel's inputs into plain values for it to draw, with one helper per part and
 * menuBarContent gathering their results. The capture state decides the indicator, the capture
 * banner and whether the capture buttons take clicks. Plug-in status and installer error decide
 * the plug-in banner and menu. Nothing here reads widgets or settings, so the result depends only
 * on the inputs and the platform words.
 */
#include "app/shell/MenuBarContent.h"

namespace zv {

namespace {

// Only warning and error pass the state's message on as the indicator's tool tip; idle, capturing
// and success leave it empty.
StatusIndicatorContent indicatorFor(const CaptureState& state) {
    using Kind = StatusIndicatorContent::Kind;
    switch (state.kind()) {
    case CaptureState::Kind::idle:
        return {Kind::dot, QStringLiteral("circle.fill"), SymbolColor::grey, {}};
    case CaptureState::Kind::capturing:
        return {Kind::spinner, {}, SymbolColor::secondary, {}};
    case CaptureState::Kind::success:
        // The success message stays out of the panel.
        return {Kind::symbol, QStringLiteral("checkmark.circle.fill"), SymbolColor::green, {}};
    case CaptureState::Kind::warning:
        return {Kind::symbol, QStringLiteral("exclamationmark.triangle.fill"), SymbolColor::orange,
                state.message()};
    case CaptureState::Kind::error:
        return {Kind::symbol, QStringLiteral("exclamationmark.circle.fill"), SymbolColor::red,
                state.message()};
    }
    // A kind outside the cases gives the default: a grey dot with no symbol and no tool tip.
    return {};
}

std::optional<BannerContent> pluginBannerFor(const MenuBarInputs& inputs) {
    // While the plug-in counts as missing, an installer error stays hidden behind this banner.
    if (!inputs.isPluginInstalled)
        return BannerContent{QStringLiteral("exclamationmark.triangle.fill"), SymbolColor::orange,
                             QStringLiteral("OFX plugin not installed"), false,
                             BannerContent::Button::install};
    // Reached only when the plug-in is installed; the error banner has tinted text and no button,
    // and with no error there is no banner.
    if (inputs.installError)
        return BannerContent{QStringLiteral("xmark.circle.fill"), SymbolColor::red,
                             *inputs.installError, true, BannerContent::Button::none};
    return std::nullopt;
}

// Warning and error share one symbol and differ only in colour; both offer dismiss, and every
// other kind gives no banner.
std::optional<BannerContent> captureBannerFor(const CaptureState& state) {
    const QString symbol = QStringLiteral("exclamationmark.triangle.fill");
    if (state.kind() == CaptureState::Kind::error)
        return BannerContent{symbol, SymbolColor::red, state.message(), true,
                             BannerContent::Button::dismiss};
    if (state.kind() == CaptureState::Kind::warning)
        return BannerContent{symbol, SymbolColor::orange, state.message(), true,
                             BannerContent::Button::dismiss};
    return std::nullopt;
}

QList<PluginMenuItem> pluginMenuFor(const MenuBarInputs& inputs, const PlatformWords& words) {
    const bool installed = inputs.isPluginInstalled;
    using Item = PluginMenuItem;
    QList<Item> items;
    // Installed gives a status label, the show-folder action, a separator and reinstall; not
    // installed gives only the install action. Both end with a separator and the update check,
    // which is enabled only when canCheckForUpdates is set.
    if (installed) {
        items << Item{Item::Kind::label, QStringLiteral("Plugin Installed"),
                      QStringLiteral("checkmark.circle.fill"), Item::Action::none}
              << Item{Item::Kind::action,
                      words.showInFileManager,
                      {},
                      Item::Action::showPluginsFolder}
              << Item{Item::Kind::separator, {}, {}, Item::Action::none}
              << Item{Item::Kind::action,
                      QStringLiteral("Reinstall Plugin"),
                      {},
                      Item::Action::installPlugin};
    } else {
        items << Item{Item::Kind::action,
                      QStringLiteral("Install OFX Plugin"),
                      {},
                      Item::Action::installPlugin};
    }
    items << Item{Item::Kind::separator, {}, {}, Item::Action::none}
          << Item{Item::Kind::action,
                  QStringLiteral("Check for Updates..."),
                  {},
                  Item::Action::checkForUpdates,
                  inputs.canCheckForUpdates};
    return items;
}

} // namespace

MenuBarContent menuBarContent(const MenuBarInputs& inputs, const PlatformWords& words) {
    MenuBarContent content;
    content.appVersion = inputs.version.isEmpty() ? QStringLiteral("?") : inputs.version;
    content.indicator = indicatorFor(inputs.state);
    content.pluginBanner = pluginBannerFor(inputs);
    content.captureBanner = captureBannerFor(inputs.state);
    // Disabled only while capturing; idle, success, warning and error all enable them.
    content.captureButtonsEnabled = inputs.state.kind() != CaptureState::Kind::capturing;
    content.pluginMenu = pluginMenuFor(inputs, words);
    // The bottom row's button takes the platform's word for showing in the file manager, and is
    // there only once a last captured file is known.
    if (inputs.lastCapturedFile)
        content.showLastCaptureText = words.showInFileManager;
    return content;
}

} // namespace zv
