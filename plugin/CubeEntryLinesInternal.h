#pragma once

#include <cstddef>

// Internal to the .cube writer: the two ways of formatting entry lines. Which one the writer takes
// is switched in CubeWriterInternal.h.
namespace zv {

// Up to this precision a float times 10^precision is exact in a double, which the vector way
// relies on.
inline constexpr int kVectorEntryMaxPrecision = 12;

// One number at a time: what every other way of formatting must give.
char* formatEntryLinesScalar(char* out, const float* values, std::size_t count, int precision);

// Four numbers at a time in vector registers, or nullptr (nothing written) where the processor
// lacks the instructions or precision is above kVectorEntryMaxPrecision.
char* formatEntryLinesVector(char* out, const float* values, std::size_t count, int precision);

} // namespace zv
