#pragma once

#include <vector>

// Internal to LutExtractor, for its tests and benchmarks.
namespace zv {

// Resamples a table of size n ≥ 2 (see LutTable.h) to size s ≥ 2: entry (r, g, b) of out is the
// tetrahedral interpolation of native at (r, g, b) / (s - 1), each coordinate an index divided
// by s - 1 in 32-bit float. False, with out empty, when any result is not finite.
bool resampleLutTable(const std::vector<float>& native, int n, int s, std::vector<float>& out);

} // namespace zv
