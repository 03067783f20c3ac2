#pragma once

#include <QString>
#include <optional>

// What the setup wizard may ask of the application's login item: whether it is on now, and to
// switch it. The application's own answer goes through LaunchAtLoginManager; tests give a fake.
namespace zv {

class LoginItemControls {
public:
    virtual ~LoginItemControls() = default;
    // Whether the system starts the application at login now.
    virtual bool isEnabled() const = 0;
    // Registers (true) or unregisters (false) the login item; the system's reason when it
    // refused, after the failure was printed as LaunchAtLoginManager prints it.
    virtual std::optional<QString> setEnabled(bool enabled) = 0;
};

// The application's login item (an autostart entry on Linux), one per process.
LoginItemControls& systemLoginItemControls();

} // namespace zv
