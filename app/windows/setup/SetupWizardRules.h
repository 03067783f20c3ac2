#pragma once

#include "app/platform/GlobalShortcuts.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The setup wizard's decisions that need no widget: titles, buttons, the completion flag, the
// label rule and the shortcut tip. The views only show what these answer.
namespace zv {

class LoginItemControls;

// The steps run from 0 to wizardStepCount - 1; the last one is "Ready".
inline constexpr int wizardStepCount = 8;

// The title above the step; any index past the node-setup pages is the last step.
QString wizardStepTitle(int step);

struct WizardButtons {
    // "Back" shows from the second step on.
    bool showsBack = false;
    // "Next", or "Get Started" on the last step.
    QString forward;
    friend bool operator==(const WizardButtons&, const WizardButtons&) = default;
};
WizardButtons wizardButtons(int step);

// The stored completion flag for the state of "Show this wizard on next launch".
constexpr bool completedSetupFlag(bool showWizardOnNextLaunch) {
    return !showWizardOnNextLaunch;
}

// Whether the HALD node must be found by its label: no version reported yet (0), or older than 20.
constexpr bool needsManualLabel(qint64 resolveVersionMajor) {
    return resolveVersionMajor == 0 || resolveVersionMajor < 20;
}

// The Ready step's second tip: the recorded capture shortcut in this platform's words, or the
// fixed text when none is recorded.
QString captureShortcutTip(const std::optional<Shortcut>& recorded);

// What the "Launch at login" checkbox shows after the user switched it to `requested`: the new
// value when the system took it; otherwise what the system now reports, and why in one line.
struct LoginItemChange {
    bool shown = false;
    std::optional<QString> problem;
};
LoginItemChange changeLoginItem(LoginItemControls& loginItem, bool requested);

} // namespace zv
