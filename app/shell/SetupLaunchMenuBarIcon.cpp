/*
 * Keeps the first-run rule with one flag, set before setup is checked, so any later appearance
 * returns early.
 */
#include "app/shell/SetupLaunchMenuBarIcon.h"

#include "app/capture/CaptureSettings.h"

#include <QTimer>

namespace zv {

SetupLaunchMenuBarIcon::SetupLaunchMenuBarIcon(CaptureSettings& settings,
                                               std::function<void()> openSetup, QObject* parent)
    : QObject(parent), m_settings(settings), m_openSetup(std::move(openSetup)) {}

void SetupLaunchMenuBarIcon::iconAppeared() {
    if (m_attemptedInitialSetupOpen)
        return;
    m_attemptedInitialSetupOpen = true;
    if (m_settings.hasCompletedSetup())
        return;
    // The timer is tied to this object, so it does not fire once the object is gone.
    QTimer::singleShot(kSetupDelay, this, [this] { m_openSetup(); });
}

} // namespace zv
