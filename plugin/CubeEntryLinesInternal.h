#pragma once

#include "plugin/FixedDecimal.h"

#include <cstddef>

// Internal to CubeEntryLines: the one-number-at-a-time loop both ways of formatting share, and
// the vector way's entry points.
namespace zv {

template <int P>
inline char* formatEntryLinesWith(char* out, const float* values, std::size_t count) {
    for (const float* end = values + 3 * count; values != end; values += 3) {
        out = writeFixedDecimal<P>(out, values[0]);
        *out++ = ' ';
        out = writeFixedDecimal<P>(out, values[1]);
        *out++ = ' ';
        out = writeFixedDecimal<P>(out, values[2]);
        *out++ = '\n';
    }
    return out;
}

// The vector way for precision 1 … kVectorEntryMaxPrecision, on a processor that has it.
char* formatEntryLinesVectorUnchecked(char* out, const float* values, std::size_t count,
                                      int precision);

} // namespace zv
