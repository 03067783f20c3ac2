#include "app/windows/LoginItemControls.h"

#include "app/resolve/LaunchAtLoginManager.h"

#include <iostream>
#include <sstream>

namespace zv {

namespace {

class SystemLoginItemControls : public LoginItemControls {
public:
    bool isEnabled() const override { return LaunchAtLoginManager::isEnabled(); }

    std::optional<QString> setEnabled(bool enabled) override {
        // The manager prints the failure; keep its line for standard output and hand the
        // reason to the wizard as well.
        std::ostringstream printed;
        LaunchAtLoginManager::setEnabled(enabled, LoginItem::forApplication(), printed);
        const std::string line = printed.str();
        if (line.empty())
            return std::nullopt;
        std::cout << line << std::flush;
        static const std::string prefix = "Launch at login error: ";
        QString reason = QString::fromStdString(line).trimmed();
        if (line.rfind(prefix, 0) == 0)
            reason = QString::fromStdString(line.substr(prefix.size())).trimmed();
        return reason;
    }
};

} // namespace

LoginItemControls& systemLoginItemControls() {
    static SystemLoginItemControls controls;
    return controls;
}

} // namespace zv
