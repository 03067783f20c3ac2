#pragma once

#include "app/windows/WindowServices.h"
#include "app/windows/settings/SettingsForm.h"

// The LUT tab: what goes into every captured LUT (size, precision, clamping, title and
// description) and whether a DRX still is exported beside it, into which folder.
namespace zv {

class LutTab : public SettingsForm {
    Q_OBJECT
public:
    explicit LutTab(const WindowServices& services, QWidget* parent = nullptr);

    // The DRX folder panel; a confirmed choice is stored at once.
    void selectDrxDirectory();

private:
    WindowServices m_services;
};

} // namespace zv
