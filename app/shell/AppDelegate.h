#pragma once

// What the application does once it has launched, and what it answers when its last window
// closes. AppShell makes one and calls applicationDidFinishLaunching() when the tray icon shows;
// main() asks applicationShouldTerminateAfterLastWindowClosed().
namespace zv {

class AppShell;
class GlobalShortcuts;
class PluginManager;

class AppDelegate {
public:
    AppDelegate(AppShell& shell, GlobalShortcuts& shortcuts, PluginManager& pluginManager);

    // Declares both shortcuts with their key-up handlers and starts the plug-in status check.
    // Opens no window.
    void applicationDidFinishLaunching();
    // Closing windows never ends the application; only "Quit" does.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }

private:
    AppShell& m_shell;
    GlobalShortcuts& m_shortcuts;
    PluginManager& m_pluginManager;
};

} // namespace zv
