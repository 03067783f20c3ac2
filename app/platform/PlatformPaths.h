#pragma once

#include <QString>
#include <QStringList>

// Every path of the colour application, the Python interpreter and the OFX plug-in folder that
// depends on the platform, in one place. Logic takes a PlatformPaths value as input, so tests can
// point it at a temporary tree; the application uses platformPaths().
namespace zv {

struct PlatformPaths {
    // Where the colour application may be installed, most preferred first.
    QStringList resolveAppCandidates;
    // The application path stored before anything is detected.
    QString defaultResolveAppPath;
    // Appended directly (no separator added) to an application path to name its scripting library.
    QString scriptLibrarySuffix;
    // The scripting API folder (RESOLVE_SCRIPT_API) and its modules folder (PYTHONPATH).
    QString scriptApiPath;
    QString scriptModulesPath;
    // Python 3 interpreters to try, in order.
    QStringList pythonCandidates;
    // The system's OFX plug-in folder.
    QString ofxPluginsPath;
};

// The table for the platform this was built for.
const PlatformPaths& platformPaths();

// The macOS and Linux tables, both always available so each can be tested anywhere.
PlatformPaths macPlatformPaths();
PlatformPaths linuxPlatformPaths();

} // namespace zv
