#pragma once

#include <QString>

// The words and places of the windows that differ between macOS and Linux, in one place: where
// applications are installed and what the shortcut settings say about permissions.
namespace zv {

struct PlatformWords {
    // Where the application panel starts, the folder that holds installed applications.
    QString applicationsFolder;
    // The note under the shortcut recorder about what global shortcuts need.
    QString shortcutPermissionNote;
    // The button that opens the system's permission settings, and the address it opens; both
    // empty where there is nothing to open.
    QString shortcutPermissionButton;
    QString shortcutPermissionSettingsUrl;
};

inline PlatformWords macPlatformWords() {
    return PlatformWords{
        QStringLiteral("/Applications"),
        QStringLiteral("Global shortcuts require Accessibility permission"),
        QStringLiteral("Open System Preferences"),
        QStringLiteral(
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"),
    };
}

// X11 key grabs need no permission, only an X11 session; there is no settings page to open.
inline PlatformWords linuxPlatformWords() {
    return PlatformWords{
        QStringLiteral("/opt"),
        QStringLiteral("Global shortcuts require an X11 session"),
        QString(),
        QString(),
    };
}

// The table for the platform this was built for.
inline const PlatformWords& platformWords() {
#ifdef Q_OS_MACOS
    static const PlatformWords words = macPlatformWords();
#else
    static const PlatformWords words = linuxPlatformWords();
#endif
    return words;
}

} // namespace zv
