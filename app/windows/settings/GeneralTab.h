#pragma once

#include "app/windows/WindowServices.h"
#include "app/windows/settings/SettingsForm.h"

// The General tab: where the colour application is, how a capture finds the HALD node, the LUT
// folder, versioning and overwrite protection, and the spatial-effects switches.
namespace zv {

class GeneralTab : public SettingsForm {
    Q_OBJECT
public:
    explicit GeneralTab(const WindowServices& services, QWidget* parent = nullptr);

    // The "Browse..." panels; a confirmed choice is stored at once, a cancelled one changes
    // nothing.
    void selectResolveApp();
    void selectOutputDirectory();

private:
    WindowServices m_services;
};

} // namespace zv
