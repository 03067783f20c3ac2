/*
 * Declares the two global shortcuts with key-up handlers that forward to the shell, then queues
 * the plug-in status check on the event loop.
 */
#include "app/shell/AppDelegate.h"

#include "app/platform/GlobalShortcuts.h"
#include "app/resolve/PluginManager.h"
#include "app/shell/AppShell.h"

namespace zv {

AppDelegate::AppDelegate(AppShell& shell, GlobalShortcuts& shortcuts, PluginManager& pluginManager)
    : m_shell(shell), m_shortcuts(shortcuts), m_pluginManager(pluginManager) {}

void AppDelegate::applicationDidFinishLaunching() {
    m_shortcuts.declare(AppShell::captureLutName, AppShell::captureLutDefault(),
                        QStringLiteral("Capture LUT"));
    m_shortcuts.onKeyUp(AppShell::captureLutName, [this] { m_shell.requestCapture(); });
    m_shortcuts.declare(AppShell::customExportName, AppShell::customExportDefault(),
                        QStringLiteral("Custom Export"));
    m_shortcuts.onKeyUp(AppShell::customExportName, [this] { m_shell.requestCustomExport(); });
    // Queued, so the check runs from the event loop after AppShell::start() has gone on to show
    // the tray icon, not inside the launch steps.
    QMetaObject::invokeMethod(
        &m_shell, [this] { m_pluginManager.checkPluginStatus(); }, Qt::QueuedConnection);
}

} // namespace zv
