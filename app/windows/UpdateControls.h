#pragma once

// What the windows may ask of the application's update service, which lives in the shell above
// them.
namespace zv {

class UpdateControls {
public:
    virtual ~UpdateControls() = default;
    // Starts a check that the user asked for; its outcome is shown by the update service.
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
};

} // namespace zv
