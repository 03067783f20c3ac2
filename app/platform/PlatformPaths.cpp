/*
 * Builds the macOS and Linux path tables and returns the one for the platform this was built for.
 * Each table is a PlatformPaths aggregate filled by position, so each value lands in the member
 * declared at the same place, and reordering the struct's members would silently hand them other
 * paths.
 */
#include "app/platform/PlatformPaths.h"

namespace zv {

PlatformPaths macPlatformPaths() {
    // Used twice: as the scripting API folder itself and, with /Modules appended, as its modules
    // folder.
    const QString api = QStringLiteral(
        "/Library/Application Support/Blackmagic Design/DaVinci Resolve/Developer/Scripting");
    return PlatformPaths{
        {QStringLiteral("/Applications/DaVinci Resolve Studio 20/DaVinci Resolve.app"),
         QStringLiteral("/Applications/DaVinci Resolve Studio 19/DaVinci Resolve.app"),
         QStringLiteral("/Applications/DaVinci Resolve Studio/DaVinci Resolve.app"),
         QStringLiteral("/Applications/DaVinci Resolve/DaVinci Resolve.app")},
        QStringLiteral("/Applications/DaVinci Resolve Studio 20/DaVinci Resolve.app"),
        QStringLiteral("/Contents/Libraries/Fusion/fusionscript.so"),
        api,
        api + QStringLiteral("/Modules"),
        {QStringLiteral("/opt/homebrew/bin/python3"), QStringLiteral("/usr/local/bin/python3"),
         QStringLiteral("/usr/bin/python3")},
        QStringLiteral("/Library/OFX/Plugins"),
    };
}

// The library suffix starts with a slash because it is appended with no separator: /opt/resolve
// gives /opt/resolve/libs/Fusion/fusionscript.so.
PlatformPaths linuxPlatformPaths() {
    const QString api = QStringLiteral("/opt/resolve/Developer/Scripting");
    return PlatformPaths{
        {QStringLiteral("/opt/resolve")},
        QStringLiteral("/opt/resolve"),
        QStringLiteral("/libs/Fusion/fusionscript.so"),
        api,
        api + QStringLiteral("/Modules"),
        {QStringLiteral("/usr/local/bin/python3"), QStringLiteral("/usr/bin/python3")},
        QStringLiteral("/usr/OFX/Plugins"),
    };
}

const PlatformPaths& platformPaths() {
#ifdef Q_OS_MACOS
    static const PlatformPaths paths = macPlatformPaths();
#else
    static const PlatformPaths paths = linuxPlatformPaths();
#endif
    return paths;
}

} // namespace zv
