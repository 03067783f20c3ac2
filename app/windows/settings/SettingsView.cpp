/*
 * Builds the settings window: a fixed-size widget with 20-pixel margins around a tab widget. Each
 * of the five tabs is made by its factory method and handed the shared WindowServices. Only the
 * Presets tab is kept in a member, so presetsTab can reach it after construction.
 */
#include "app/windows/settings/SettingsView.h"

#include "app/windows/settings/AboutTab.h"
#include "app/windows/settings/GeneralTab.h"
#include "app/windows/settings/LutTab.h"
#include "app/windows/settings/PresetsTab.h"
#include "app/windows/settings/ShortcutsTab.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zv {

SettingsView::SettingsView(const WindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setWindowTitle(tr("Zelo Vantis Settings"));
    // The window takes the content's size and cannot be resized.
    setFixedSize(700, 470);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    m_tabs = new QTabWidget;
    // Made before the tabs are added so that m_presets holds the very widget shown under
    // "Presets"; addTab then reparents it to the tab widget, which owns it.
    m_presets = presetsSettings();
    m_tabs->addTab(generalSettings(), systemSymbol(QStringLiteral("gear")), tr("General"));
    m_tabs->addTab(lutSettings(), systemSymbol(QStringLiteral("cube")), tr("LUT"));
    m_tabs->addTab(m_presets, systemSymbol(QStringLiteral("list.bullet")), tr("Presets"));
    m_tabs->addTab(shortcutSettings(), systemSymbol(QStringLiteral("keyboard")), tr("Shortcuts"));
    m_tabs->addTab(aboutSettings(), systemSymbol(QStringLiteral("info.circle")), tr("About"));
    layout->addWidget(m_tabs);
}

// Each factory returns a new parentless tab for the caller to place; calling one again makes a
// second, separate tab.
QWidget* SettingsView::generalSettings() {
    return new GeneralTab(m_services);
}

QWidget* SettingsView::lutSettings() {
    return new LutTab(m_services);
}

PresetsTab* SettingsView::presetsSettings() {
    return new PresetsTab(m_services);
}

QWidget* SettingsView::shortcutSettings() {
    return new ShortcutsTab(m_services);
}

QWidget* SettingsView::aboutSettings() {
    return new AboutTab(m_services);
}

} // namespace zv
