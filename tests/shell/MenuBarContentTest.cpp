/*
 * Checks menuBarContent, which turns MenuBarInputs and a set of platform words into what the menu
 * bar shows. The capture state decides the indicator, the capture banner and whether the capture
 * buttons are enabled. The installer's state and error decide the plug-in banner and the plug-in
 * menu. The last written file decides the Show-in text, and an empty version shows as a question
 * mark. Each test builds its inputs through the helper inputs(), whose defaults describe an
 * installed plug-in with no error and no file written yet.
 */
#include "app/shell/MenuBarContent.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using Indicator = StatusIndicatorContent;

// The parameters are ordered for default arguments, while the aggregate takes lastFile before
// installed; the version is always "1.0.0".
MenuBarInputs inputs(CaptureState state, bool installed = true,
                     std::optional<QString> installError = std::nullopt,
                     std::optional<QString> lastFile = std::nullopt) {
    return MenuBarInputs{std::move(state), std::move(lastFile), installed, std::move(installError),
                         QStringLiteral("1.0.0")};
}

// Only capturing disables the buttons. Success gets a symbol but no tooltip and no banner. Warning
// and error both get a banner with the triangle, coloured orange or red after the kind, and both
// carry the dismiss button.
TEST(MenuBarContentTest, IndicatorCaptureBannerAndButtonsFollowTheState) {
    struct Case {
        CaptureState state;
        Indicator indicator;
        std::optional<BannerContent> banner;
        bool buttonsEnabled;
    };
    const QString triangle = QStringLiteral("exclamationmark.triangle.fill");
    const Case cases[] = {
        {CaptureState::idle(),
         {Indicator::Kind::dot, QStringLiteral("circle.fill"), SymbolColor::grey, {}},
         std::nullopt,
         true},
        {CaptureState::capturing(),
         {Indicator::Kind::spinner, {}, SymbolColor::secondary, {}},
         std::nullopt,
         false},
        // The success message is not shown: no tooltip, no banner.
        {CaptureState::success(QStringLiteral("A.cube")),
         {Indicator::Kind::symbol, QStringLiteral("checkmark.circle.fill"), SymbolColor::green, {}},
         std::nullopt,
         true},
        {CaptureState::warning(QStringLiteral("Possible blur")),
         {Indicator::Kind::symbol, triangle, SymbolColor::orange, QStringLiteral("Possible blur")},
         BannerContent{triangle, SymbolColor::orange, QStringLiteral("Possible blur"), true,
                       BannerContent::Button::dismiss},
         true},
        // The header shows the circle, the banner the triangle.
        {CaptureState::error(QStringLiteral("No output folder")),
         {Indicator::Kind::symbol, QStringLiteral("exclamationmark.circle.fill"), SymbolColor::red,
          QStringLiteral("No output folder")},
         BannerContent{triangle, SymbolColor::red, QStringLiteral("No output folder"), true,
                       BannerContent::Button::dismiss},
         true},
    };
    for (const Case& c : cases) {
        const MenuBarContent content = menuBarContent(inputs(c.state), linuxPlatformWords());
        // The kind is traced as a number so a failing row can be identified.
        SCOPED_TRACE(int(c.state.kind()));
        EXPECT_EQ(content.indicator, c.indicator);
        EXPECT_EQ(content.captureBanner, c.banner);
        EXPECT_EQ(content.captureButtonsEnabled, c.buttonsEnabled);
    }
}

TEST(MenuBarContentTest, PluginBannerAndMenuFollowTheInstaller) {
    using Item = PluginMenuItem;
    // Both menus end with this tail: a separator, then Check for Updates.
    const QList<Item> tail{{Item::Kind::separator, {}, {}, Item::Action::none},
                           {Item::Kind::action,
                            QStringLiteral("Check for Updates..."),
                            {},
                            Item::Action::checkForUpdates}};
    const QList<Item> missingMenu = QList<Item>{{Item::Kind::action,
                                                 QStringLiteral("Install OFX Plugin"),
                                                 {},
                                                 Item::Action::installPlugin}} +
                                    tail;
    const QList<Item> installedMenu =
        QList<Item>{{Item::Kind::label, QStringLiteral("Plugin Installed"),
                     QStringLiteral("checkmark.circle.fill"), Item::Action::none},
                    {Item::Kind::action,
                     QStringLiteral("Show in Files"),
                     {},
                     Item::Action::showPluginsFolder},
                    {Item::Kind::separator, {}, {}, Item::Action::none},
                    {Item::Kind::action,
                     QStringLiteral("Reinstall Plugin"),
                     {},
                     Item::Action::installPlugin}} +
        tail;
    const BannerContent missing{QStringLiteral("exclamationmark.triangle.fill"),
                                SymbolColor::orange, QStringLiteral("OFX plugin not installed"),
                                false, BannerContent::Button::install};
    const BannerContent failed{QStringLiteral("xmark.circle.fill"), SymbolColor::red,
                               QStringLiteral("Failed to create symlink"), true,
                               BannerContent::Button::none};

    struct Case {
        bool installed;
        std::optional<QString> error;
        std::optional<BannerContent> banner;
        QList<Item> menu;
    };
    // A missing plug-in always shows the orange install banner, even when there is an installer
    // error; only an installed plug-in with an error shows the red banner, which has no button.
    const Case cases[] = {
        {false, std::nullopt, missing, missingMenu},
        // While the plug-in counts as missing, an installer error stays behind the orange banner.
        {false, QStringLiteral("Failed to create symlink"), missing, missingMenu},
        {true, std::nullopt, std::nullopt, installedMenu},
        {true, QStringLiteral("Failed to create symlink"), failed, installedMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        const MenuBarContent content = menuBarContent(
            inputs(CaptureState::idle(), c.installed, c.error), linuxPlatformWords());
        EXPECT_EQ(content.pluginBanner, c.banner);
        EXPECT_EQ(content.pluginMenu, c.menu);
    }
}

// With no last file there is no Show-in text. With one, the wording comes from the platform words:
// "Show in Files" on Linux and "Show in Finder" on Mac.
TEST(MenuBarContentTest, ShowInFilesOnlyOnceALutWasWritten) {
    EXPECT_FALSE(
        menuBarContent(inputs(CaptureState::idle()), linuxPlatformWords()).showLastCaptureText);
    const MenuBarContent afterCapture = menuBarContent(
        inputs(CaptureState::idle(), true, std::nullopt, QStringLiteral("/luts/A.cube")),
        linuxPlatformWords());
    EXPECT_EQ(afterCapture.showLastCaptureText, QStringLiteral("Show in Files"));
    EXPECT_EQ(menuBarContent(
                  inputs(CaptureState::idle(), true, std::nullopt, QStringLiteral("/luts/A.cube")),
                  macPlatformWords())
                  .showLastCaptureText,
              QStringLiteral("Show in Finder"));
}

TEST(MenuBarContentTest, UnknownVersionShowsAQuestionMark) {
    MenuBarInputs unknown = inputs(CaptureState::idle());
    // Clearing the version gives "?"; the second check confirms that a set version is shown
    // unchanged.
    unknown.version.clear();
    EXPECT_EQ(menuBarContent(unknown, linuxPlatformWords()).appVersion, QStringLiteral("?"));
    EXPECT_EQ(menuBarContent(inputs(CaptureState::idle()), linuxPlatformWords()).appVersion,
              QStringLiteral("1.0.0"));
}

} // namespace
} // namespace zv
