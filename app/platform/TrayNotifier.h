#pragma once

#include "app/platform/Notifier.h"

#include <QPointer>
#include <QSystemTrayIcon>

// Messages as a balloon of the application's tray icon: the fallback where the desktop has no
// notification service. Without a visible icon the message is dropped.
namespace zv {

class TrayNotifier : public Notifier {
public:
    // The one the application shares; it has no icon until the shell gives it its own.
    static TrayNotifier& shared();

    void setIcon(QSystemTrayIcon* icon) { m_icon = icon; }

    void notify(const QString& title, const QString& body) override;

private:
    QPointer<QSystemTrayIcon> m_icon;
};

} // namespace zv
