/*
 * Turns the single-instance claim into whether the launch goes on and its exit status, writing any
 * non-empty reason to standard error first.
 */
#include "app/shell/LaunchDecision.h"

#include <cstdio>
#include <cstdlib>

namespace zv {

LaunchDecision decideLaunch(SingleInstance::Claim claim, const QString& reason,
                            const std::function<void(const QString&)>& tellUser) {
    if (!reason.isEmpty())
        std::fprintf(stderr, "ZeloVantis: %s\n", qPrintable(reason));
    switch (claim) {
    case SingleInstance::Claim::first:
    case SingleInstance::Claim::unguarded:
        return {true, 0};
    case SingleInstance::Claim::handedOver:
        // The running copy shows its panel: the user sees the answer there.
        return {false, 0};
    // Only this case calls tellUser, with the same reason.
    case SingleInstance::Claim::unanswered:
        tellUser(reason);
        return {false, EXIT_FAILURE};
    }
    // A claim outside the four cases ends the launch as a failure.
    return {false, EXIT_FAILURE};
}

} // namespace zv
