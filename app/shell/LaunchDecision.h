#pragma once

#include "app/shell/SingleInstance.h"

#include <QString>
#include <functional>

// What a launch does once it has claimed the one running copy (or could not): whether it goes on
// to start the application and, when not, the status it ends with, having said why. Every reason
// goes to standard error; a launch that ends without handing over also tells the user
// (main() shows a message box, since a user who started it from the desktop's menu sees no
// terminal).
namespace zv {

struct LaunchDecision {
    bool goesOn = true;
    // For a launch that does not go on: 0 when the running copy shows itself, EXIT_FAILURE when
    // nothing did.
    int exitStatus = 0;
};

// reason: the claim's error().
LaunchDecision decideLaunch(SingleInstance::Claim claim, const QString& reason,
                            const std::function<void(const QString&)>& tellUser);

} // namespace zv
