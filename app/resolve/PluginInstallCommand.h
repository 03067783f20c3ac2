#pragma once

#include "app/platform/AdminRunner.h"

namespace zv {

// The administrator's installation of the plug-in: create the plug-in folder with its parents,
// remove whatever is at the target (a folder, a file, a stale link) and link the bundle there.
// As an argument vector the paths are positional parameters of a fixed script, so no shell ever
// parses them; as a shell line (macOS) each path is one quoted shell word.
AdminCommand privilegedInstallCommand(const QString& pluginsFolder, const QString& target,
                                      const QString& bundle);

} // namespace zv
