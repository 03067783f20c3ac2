#pragma once

#include "app/windows/WindowServices.h"

#include <QWidget>

// The settings window's content: the tabs General, LUT, Presets, Shortcuts and About, each control
// bound to the shared settings and storing every change at once.
namespace zv {

class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(const WindowServices& services, QWidget* parent = nullptr);

private:
    WindowServices m_services;
};

} // namespace zv
