/*
 * Registers or unregisters this application's login item and prints any failure to the given
 * stream; the one-argument form uses the application's own item and standard output, and isEnabled
 * asks the system each time.
 */
#include "app/resolve/LaunchAtLoginManager.h"

#include <iostream>

namespace zv {

void LaunchAtLoginManager::setEnabled(bool enabled) {
    setEnabled(enabled, LoginItem::forApplication(), std::cout);
}

void LaunchAtLoginManager::setEnabled(bool enabled, const LoginItem& item, std::ostream& out) {
    const std::optional<QString> error = enabled ? item.registerItem() : item.unregisterItem();
    if (error)
        out << "Launch at login error: " << error->toStdString() << std::endl;
}

bool LaunchAtLoginManager::isEnabled() {
    return LoginItem::forApplication().status() == LoginItem::Status::enabled;
}

} // namespace zv
