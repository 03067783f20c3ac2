#pragma once

#include "app/platform/PlatformPaths.h"
#include "testing/resolve-sim/ResolveSimHarness.h"

#include <QString>

namespace zv::test {

// The Linux platform table with the stand-in's application folder as the only installation, its
// scripting API folders laid out inside it as an installation has them, and the interpreter its
// scripting library was built for. Header-only: whoever includes it links the platform layer.
inline PlatformPaths simPlatformPaths(const sim::ResolveSimHarness& sim) {
    PlatformPaths paths = linuxPlatformPaths();
    paths.resolveAppCandidates = {sim.appPath()};
    paths.defaultResolveAppPath = sim.appPath();
    paths.scriptApiPath = sim.appPath() + QStringLiteral("/Developer/Scripting");
    paths.scriptModulesPath = paths.scriptApiPath + QStringLiteral("/Modules");
    paths.pythonCandidates = {sim::ResolveSimHarness::pythonPath()};
    return paths;
}

} // namespace zv::test
