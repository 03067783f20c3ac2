#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;

// The last page: where the application lives, "Launch at login" and "Show this wizard on next
// launch", then four tips (one names the capture shortcut as recorded).
namespace zv {

class GlobalShortcuts;
class LoginItemControls;

// The wizard's own choices, which this page shows and changes.
struct WizardChoices {
    bool showWizardOnNextLaunch = false;
    bool launchAtLogin = false;
    // Why the last change of the login item did not take, while it did not.
    std::optional<QString> loginItemProblem;
};

class ReadyStep : public QWidget {
    Q_OBJECT
public:
    ReadyStep(WizardChoices& choices, GlobalShortcuts& shortcuts, LoginItemControls& loginItem,
              QWidget* parent = nullptr);

private:
    void refreshShortcutTip();
    void refreshLoginItem();

    WizardChoices& m_choices;
    GlobalShortcuts& m_shortcuts;
    LoginItemControls& m_loginItem;
    QLabel* m_shortcutTip = nullptr;
    QCheckBox* m_launchAtLogin = nullptr;
    QLabel* m_loginItemProblem = nullptr;
};

} // namespace zv
