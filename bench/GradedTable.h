#pragma once

#include "plugin/LutTable.h"

#include <cmath>
#include <vector>

namespace zv::bench {

// A grade with a curve and cross-talk between the channels; it stays inside [0, 1], as a clamped
// capture does.
inline float gradedChannel(float own, float other1, float other2, float power) {
    return std::fmin(1.0f, 0.92f * std::pow(own, power) + 0.05f * other1 + 0.03f * other2);
}

inline void gradeColour(const float in[3], float out[3]) {
    out[0] = gradedChannel(in[0], in[1], in[2], 1.15f);
    out[1] = gradedChannel(in[1], in[2], in[0], 0.95f);
    out[2] = gradedChannel(in[2], in[0], in[1], 1.05f);
}

// The lattice of size n after that grade, as a LUT table (red index fastest).
inline std::vector<float> gradedTable(int n) {
    std::vector<float> table(static_cast<std::size_t>(n) * n * n * 3);
    const auto scale = static_cast<float>(n - 1);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float in[3] = {static_cast<float>(r) / scale, static_cast<float>(g) / scale,
                                     static_cast<float>(b) / scale};
                gradeColour(in, table.data() + lutEntryIndex(n, r, g, b) * 3);
            }
    return table;
}

} // namespace zv::bench
