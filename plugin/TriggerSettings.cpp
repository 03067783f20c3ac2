/*
 * Chooses whether to clamp: an explicit 0 or 1 from the request wins, otherwise the parameter,
 * otherwise true.
 */
#include "plugin/TriggerSettings.h"

namespace zv {

bool shouldClampOutput01(const TriggerSettings& settings, std::optional<bool> clampParam) {
    if (settings.clampOutput01 == 0)
        return false;
    if (settings.clampOutput01 == 1)
        return true;
    return clampParam.value_or(true);
}

} // namespace zv
