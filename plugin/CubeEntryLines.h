#pragma once

#include "plugin/FixedDecimal.h"

#include <cstddef>

// The entry lines of a .cube file: "<R> <G> <B>\n" for each entry of three floats, every number
// written as writeFixedDecimal writes it with `precision` digits after the point.
namespace zv {

// Bytes that formatting may store past the end of the text it returns: its stores are wider than
// the last number.
inline constexpr std::size_t kEntryLinesSlack = kFixedDecimalMaxChars;

// Writes the lines of count entries starting at values (three finite floats each) at out and
// returns the end. out needs room for the text and kEntryLinesSlack bytes more. precision is
// 1 … 16.
char* formatEntryLines(char* out, const float* values, std::size_t count, int precision);

// The same, one number at a time: what every other way of formatting must give.
char* formatEntryLinesScalar(char* out, const float* values, std::size_t count, int precision);

// The same, four numbers at a time in vector registers, or nullptr (nothing written) where the
// processor lacks the instructions or precision is above kVectorEntryMaxPrecision.
char* formatEntryLinesVector(char* out, const float* values, std::size_t count, int precision);

// Up to this precision a float times 10^precision is exact in a double, which the vector path
// relies on.
inline constexpr int kVectorEntryMaxPrecision = 12;

} // namespace zv
