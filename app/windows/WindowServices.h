#pragma once

#include "app/windows/LoginItemControls.h"
#include "app/windows/widgets/SettingsDialogs.h"

// The shared services a window is built over. The shell's composition root fills it once; tests
// fill it with their own settings store and fakes. Windows hold references, never copies.
namespace zv {

class CaptureSettings;
class GlobalShortcuts;
class OpenPanels;
class PluginManager;
class UpdateControls;

struct WindowServices {
    CaptureSettings& settings;
    GlobalShortcuts& shortcuts;
    UpdateControls& updates;
    OpenPanels& panels;
    PluginManager& pluginManager;
    // The login item the setup wizard switches; the application's own unless a test names one.
    LoginItemControls& loginItem = systemLoginItemControls();
    // The presets file's panels and the settings window's alert; the real dialogs unless a test
    // names its own.
    SettingsDialogs& dialogs = messageBoxSettingsDialogs();
};

} // namespace zv
