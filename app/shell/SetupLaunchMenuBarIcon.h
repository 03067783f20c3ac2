#pragma once

#include <QObject>
#include <chrono>
#include <functional>

// The first-run rule of the tray icon: the first time the icon shows in a run, and only while
// setup has not been completed, the setup window opens a moment later. At most once per run;
// what hasCompletedSetup says after that first showing no longer matters.
namespace zv {

class CaptureSettings;

class SetupLaunchMenuBarIcon : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSetupDelay{200};

    // openSetup opens the "setup" window and brings the application to the front.
    SetupLaunchMenuBarIcon(CaptureSettings& settings, std::function<void()> openSetup,
                           QObject* parent = nullptr);

    // The icon has appeared.
    void iconAppeared();

    bool attemptedInitialSetupOpen() const { return m_attemptedInitialSetupOpen; }

private:
    CaptureSettings& m_settings;
    std::function<void()> m_openSetup;
    bool m_attemptedInitialSetupOpen = false;
};

} // namespace zv
