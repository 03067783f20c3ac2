#pragma once

#include "app/platform/LoginItem.h"

#include <iosfwd>

namespace zv {

// Starting the application at login, switched by the setup wizard. The system's login item is the
// only record of the choice: nothing is stored in the settings.
class LaunchAtLoginManager {
public:
    LaunchAtLoginManager() = delete;

    // Registers (true) or unregisters (false) this application's login item. A failure is
    // printed as one line "Launch at login error: <reason>" on standard output and otherwise
    // dropped.
    static void setEnabled(bool enabled);
    static void setEnabled(bool enabled, const LoginItem& item, std::ostream& out);

    // Whether this application is registered to start at login now.
    static bool isEnabled();
};

} // namespace zv
