#pragma once

// What the windows may ask of the application's update service, which lives in the shell above
// them.
namespace zv {

class UpdateControls {
public:
    virtual ~UpdateControls() = default;
    // Whether a check can run at all (an update feed is configured); the controls that start
    // one are disabled while it cannot.
    virtual bool canCheckForUpdates() const { return true; }
    // Starts a check that the user asked for; its outcome is shown by the update service. Does
    // nothing while no check can run.
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
};

} // namespace zv
