/*
 * Shows title and body as a tray-icon balloon, only when an icon is set, visible and the platform
 * supports messages.
 */
#include "app/platform/TrayNotifier.h"

namespace zv {

TrayNotifier& TrayNotifier::shared() {
    static TrayNotifier instance;
    return instance;
}

void TrayNotifier::notify(const QString& title, const QString& body) {
    if (m_icon && m_icon->isVisible() && QSystemTrayIcon::supportsMessages())
        m_icon->showMessage(notificationText(title), notificationText(body));
}

} // namespace zv
