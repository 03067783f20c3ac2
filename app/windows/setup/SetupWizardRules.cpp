/*
 * Pure wizard decisions: step titles, navigation buttons, the capture shortcut tip and how a
 * login-item request is reported. Only changeLoginItem touches anything outside itself, and that
 * is the login item it is given.
 */
#include "app/windows/setup/SetupWizardRules.h"

#include "app/platform/SetupPlatformWords.h"
#include "app/windows/LoginItemControls.h"

#include <array>

namespace zv {

QString wizardStepTitle(int step) {
    static const std::array<const char*, wizardStepCount> titles = {
        "Welcome",           "Prerequisites",    "Install Plugin",   "Resolve Setup 1/2",
        "Resolve Setup 2/2", "Node Graph Setup", "Output Directory", "Ready"};
    // Indexes below 0 or at or past the last step all give "Ready". For example, step 7, 9 or -1
    // are each titled "Ready", and only 0 to 6 are read from the table.
    if (step < 0 || step >= wizardStepCount - 1)
        return QStringLiteral("Ready");
    return QString::fromLatin1(titles[static_cast<std::size_t>(step)]);
}

WizardButtons wizardButtons(int step) {
    return WizardButtons{step > 0, step < wizardStepCount - 1 ? QStringLiteral("Next")
                                                              : QStringLiteral("Get Started")};
}

QString captureShortcutTip(const std::optional<Shortcut>& recorded) {
    const QString keys = recorded ? GlobalShortcuts::displayText(*recorded)
                                  : setupPlatformWords().defaultCaptureShortcut;
    return QStringLiteral("Press %1 to capture a LUT").arg(keys);
}

LoginItemChange changeLoginItem(LoginItemControls& loginItem, bool requested) {
    const std::optional<QString> reason = loginItem.setEnabled(requested);
    // setEnabled returns a reason only on failure. When it succeeds, the checkbox shows the
    // requested value. When it fails, the system's current state is read back, so the box never
    // claims a change that did not happen.
    if (!reason)
        return {requested, std::nullopt};
    return {loginItem.isEnabled(),
            QStringLiteral("Launch at login could not be changed: %1").arg(*reason)};
}

} // namespace zv
