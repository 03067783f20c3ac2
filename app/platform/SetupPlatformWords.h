#pragma once

#include <QString>

// The setup wizard's words that name something only one platform has (the Command key, Homebrew,
// the folder that holds applications, the menu bar), in one table, so no step spells them itself.
namespace zv {

struct SetupPlatformWords {
    // Where the application panel starts: the folder that holds installed applications.
    QString applicationsFolder;
    // The capture shortcut as the tip names it when none is recorded.
    QString defaultCaptureShortcut;
    // The line above the mock of the application's menu-bar item, the mock's caption at its right
    // end, and the two tips that say where the icon is.
    QString menuBarHint;
    QString menuBarMockCaption;
    QString menuBarTip;
    QString settingsTip;
    // How to install Python 3: the caption under the "Python 3" row and the three lines of the
    // "Python 3 Not Found" box (inline Markdown: **bold**, `code`).
    QString pythonInstallCaption;
    QString pythonInstallLine1;
    QString pythonInstallLine2;
    QString pythonInstallLine3;
    // The fix the compatibility box suggests.
    QString compatibilityFix;
};

inline SetupPlatformWords macSetupPlatformWords() {
    return SetupPlatformWords{
        QStringLiteral("/Applications"),
        QStringLiteral("Command-Shift-L"),
        QStringLiteral("Look for this icon in the macOS menu bar:"),
        QStringLiteral("Menu Bar"),
        QStringLiteral("Vantis lives in your menu bar (top-right of your screen)"),
        QStringLiteral("Use the menu bar icon to open settings"),
        QStringLiteral("Install via: brew install python3  \u2014 or: xcode-select --install"),
        QStringLiteral("1. **Homebrew** (recommended): `brew install python3`"),
        QStringLiteral("2. **Xcode Command Line Tools**: `xcode-select --install`"),
        QStringLiteral("3. **python.org**: Download from https://www.python.org/downloads/"),
        QStringLiteral("Fix: Install a Python 3 that matches your Resolve architecture. On Apple "
                       "Silicon Macs, use Homebrew (brew install python3). On Intel Macs, ensure "
                       "you're using an x86_64 Python."),
    };
}

// The colour application installs under /opt; Python comes from the distribution's packages; the
// icon sits in the system tray, wherever the desktop puts it.
inline SetupPlatformWords linuxSetupPlatformWords() {
    return SetupPlatformWords{
        QStringLiteral("/opt"),
        QStringLiteral("Ctrl-Shift-L"),
        QStringLiteral("Look for this icon in the system tray:"),
        QStringLiteral("System Tray"),
        QStringLiteral("Vantis lives in your system tray (in your desktop's panel)"),
        QStringLiteral("Use the system tray icon to open settings"),
        QStringLiteral("Install via: sudo apt install python3  \u2014 or: your distribution's "
                       "package manager"),
        QStringLiteral("1. **APT** (recommended): `sudo apt install python3`"),
        QStringLiteral("2. **Other distributions**: install the `python3` package with your "
                       "package manager"),
        QStringLiteral("3. **python.org**: Download from https://www.python.org/downloads/"),
        QStringLiteral("Fix: Install a Python 3 that matches your Resolve architecture (x86_64 or "
                       "arm64), for example from your distribution's packages (sudo apt install "
                       "python3)."),
    };
}

// The table for the platform this was built for.
inline const SetupPlatformWords& setupPlatformWords() {
#ifdef Q_OS_MACOS
    static const SetupPlatformWords words = macSetupPlatformWords();
#else
    static const SetupPlatformWords words = linuxSetupPlatformWords();
#endif
    return words;
}

} // namespace zv
