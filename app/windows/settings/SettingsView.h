#pragma once

#include "app/windows/WindowServices.h"

#include <QWidget>

class QTabWidget;

// The settings window's content: the tabs General, LUT, Presets, Shortcuts and About, each control
// bound to the shared settings and storing every change at once. There is nothing to apply or
// save, and the view keeps no copy of a setting: a change made elsewhere shows at once.
namespace zv {

class PresetsTab;

class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(const WindowServices& services, QWidget* parent = nullptr);

    // Each makes the content of its tab.
    QWidget* generalSettings();
    QWidget* lutSettings();
    PresetsTab* presetsSettings();
    QWidget* shortcutSettings();
    QWidget* aboutSettings();

    QTabWidget* tabs() const { return m_tabs; }
    PresetsTab* presetsTab() const { return m_presets; }

private:
    WindowServices m_services;
    QTabWidget* m_tabs;
    PresetsTab* m_presets;
};

} // namespace zv
