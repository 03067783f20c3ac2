#pragma once

#include <QString>

// The few words of the user interface that name something only one platform has (the Finder on
// macOS, the file manager elsewhere), in one table, so no view spells them itself.
namespace zv {

struct PlatformWords {
    // The button and menu item that show a file or folder in the file manager.
    QString showInFileManager;
};

// The table for the platform this was built for.
const PlatformWords& platformWords();

// Both tables, always available so each can be tested anywhere.
PlatformWords macPlatformWords();
PlatformWords linuxPlatformWords();

} // namespace zv
