#pragma once

#include "plugin/LutTable.h"

#include <vector>

namespace zv::test {

// The ungraded table of a size: entry (r, g, b) holds (r, g, b) / (size - 1).
inline std::vector<float> identityTable(int size) {
    std::vector<float> table(static_cast<std::size_t>(size) * size * size * 3);
    const auto scale = static_cast<float>(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                float* e = table.data() + lutEntryIndex(size, r, g, b) * 3;
                e[0] = static_cast<float>(r) / scale;
                e[1] = static_cast<float>(g) / scale;
                e[2] = static_cast<float>(b) / scale;
            }
    return table;
}

} // namespace zv::test
