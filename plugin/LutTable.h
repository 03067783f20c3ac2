#pragma once

#include <cstddef>

namespace zv {

// A LUT table of size S is S³ entries of three floats (R, G, B), red index fastest, then green,
// then blue: the order of a .cube file's lines. The position of entry (r, g, b):
inline std::size_t lutEntryIndex(int size, int r, int g, int b) {
    const auto s = static_cast<std::size_t>(size);
    return (static_cast<std::size_t>(b) * s + static_cast<std::size_t>(g)) * s +
           static_cast<std::size_t>(r);
}

} // namespace zv
