#pragma once

#include "app/windows/WindowServices.h"
#include "app/windows/settings/SettingsForm.h"

// The Shortcuts tab: the recorder of the capture shortcut and what global shortcuts need on this
// platform.
namespace zv {

class ShortcutsTab : public SettingsForm {
    Q_OBJECT
public:
    explicit ShortcutsTab(const WindowServices& services, QWidget* parent = nullptr);
};

} // namespace zv
