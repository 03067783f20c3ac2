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
// 1 … 16. Four lines at a time in vector registers where the processor can, else one number at a
// time: the bytes are the same.
char* formatEntryLines(char* out, const float* values, std::size_t count, int precision);

} // namespace zv
