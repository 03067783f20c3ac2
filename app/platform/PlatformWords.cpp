/*
 * Builds the macOS and Linux word tables and returns the one for the platform this was built for.
 * Members are filled by position, in PlatformWords' declaration order.
 */
#include "app/platform/PlatformWords.h"

namespace zv {

PlatformWords macPlatformWords() {
    return PlatformWords{
        QStringLiteral("Show in Finder"),
        QStringLiteral("/Applications"),
        QStringLiteral("Global shortcuts require Accessibility permission"),
        QStringLiteral("Open System Preferences"),
        QStringLiteral(
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"),
        QStringLiteral("Python 3 not found. Install Python 3 via Homebrew (brew install python3) "
                       "or ensure Xcode Command Line Tools are installed (xcode-select "
                       "--install)."),
    };
}

// X11 key grabs need no permission, only an X11 session; there is no settings page to open.
PlatformWords linuxPlatformWords() {
    // The fourth and fifth values, the permission button and its settings address, stay empty,
    // which tells the caller there is no settings page to offer here.
    return PlatformWords{
        QStringLiteral("Show in Files"),
        QStringLiteral("/opt"),
        QStringLiteral("Global shortcuts require an X11 session"),
        QString(),
        QString(),
        QStringLiteral("Python 3 not found. Install Python 3 with your distribution's package "
                       "manager (sudo apt install python3)."),
    };
}

// A function-local static: the table is built on the first call, and every call returns that same
// reference.
const PlatformWords& platformWords() {
#ifdef Q_OS_MACOS
    static const PlatformWords words = macPlatformWords();
#else
    static const PlatformWords words = linuxPlatformWords();
#endif
    return words;
}

} // namespace zv
