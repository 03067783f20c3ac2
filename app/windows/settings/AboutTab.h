#pragma once

#include "app/windows/WindowServices.h"
#include "app/windows/settings/SettingsForm.h"

// The About tab: name, version and build, the update check and its automatic setting, the
// setup-wizard-again switch, the two links and the maker's line.
namespace zv {

class AboutTab : public SettingsForm {
    Q_OBJECT
public:
    explicit AboutTab(const WindowServices& services, QWidget* parent = nullptr);

    // The application's version and build as the build gave them; "Unknown" where it gave none.
    static QString appVersion();
    static QString appBuild();
};

} // namespace zv
