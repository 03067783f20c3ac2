#pragma once

#include <cstddef>

// Internal to the .cube writer: the two ways of formatting entry lines, and the switch with which
// tests run the writer either way on any processor.
namespace zv {

// Up to this precision a float times 10^precision is exact in a double, which the vector way
// relies on.
inline constexpr int kVectorEntryMaxPrecision = 12;

// One number at a time: what every other way of formatting must give.
char* formatEntryLinesScalar(char* out, const float* values, std::size_t count, int precision);

// Four numbers at a time in vector registers, or nullptr (nothing written) where the processor
// lacks the instructions or precision is above kVectorEntryMaxPrecision.
char* formatEntryLinesVector(char* out, const float* values, std::size_t count, int precision);

// The ways the writer can take: the processor's vector instructions (AVX2) or none.
enum class EntryLineWay { vector, scalar };

// Whether the writer takes the vector way, in formatting and in finding the largest magnitude of
// a slice: where the processor has it, unless a test chose the scalar way.
bool entryLinesUseVectors();

// For tests only: the way the writer takes from now on, process-wide, so that both run on every
// machine. False, with nothing changed, when the processor lacks way.
bool takeEntryLineWayForTesting(EntryLineWay way);

} // namespace zv
