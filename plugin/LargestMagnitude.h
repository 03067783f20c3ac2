#pragma once

#include <cstddef>

namespace zv {

// The largest magnitude among count floats (0 for none); not finite when any of them is not.
float largestMagnitude(const float* values, std::size_t count);

} // namespace zv
