#pragma once

#include <QString>

// The few words and places of the user interface that name something only one platform has (the
// Finder on macOS, the file manager elsewhere; where applications are installed; what global
// shortcuts need), in one table, so no view spells them itself.
namespace zv {

struct PlatformWords {
    // The button and menu item that show a file or folder in the file manager.
    QString showInFileManager;
    // Where the application panel starts: the folder that holds installed applications.
    QString applicationsFolder;
    // The note under the shortcut recorder about what global shortcuts need.
    QString shortcutPermissionNote;
    // The button that opens the system's permission settings, and the address it opens; both
    // empty where there is nothing to open.
    QString shortcutPermissionButton;
    QString shortcutPermissionSettingsUrl;
    // Why no capture can run without a Python 3 interpreter, and how to get one.
    QString pythonNotFound;
};

// The table for the platform this was built for.
const PlatformWords& platformWords();

// Both tables, always available so each can be tested anywhere.
PlatformWords macPlatformWords();
PlatformWords linuxPlatformWords();

} // namespace zv
