#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

// The edge size of the LUT the plug-in is asked to write. The number is the size sent in the
// request; useResolve sends none, so the plug-in keeps its own setting.
namespace zv {

enum class LutQualityOption {
    useResolve = 0,
    fast17 = 17,
    standard33 = 33,
    high64 = 64,
    high65 = 65,
    high100 = 100,
};

// Every case, in the order the pickers list them.
inline constexpr std::array<LutQualityOption, 6> kAllLutQualityOptions = {
    LutQualityOption::useResolve, LutQualityOption::fast17, LutQualityOption::standard33,
    LutQualityOption::high64,     LutQualityOption::high65, LutQualityOption::high100};

constexpr int rawValue(LutQualityOption option) {
    return static_cast<int>(option);
}

// The case with this size, or none.
constexpr std::optional<LutQualityOption> lutQualityOptionFromRaw(qint64 raw) {
    for (LutQualityOption option : kAllLutQualityOptions) {
        if (rawValue(option) == raw)
            return option;
    }
    return std::nullopt;
}

} // namespace zv
