#pragma once

// Internal to the .cube writer: the way it formats. Tests choose it to run the writer as another
// processor would; the plug-in never does. (The file calls are CubeFileCalls.)
namespace zv {

// The ways the writer can take: the processor's vector instructions (AVX2) or none.
enum class EntryLineWay { vector, scalar };

// Whether the writer takes the vector way, in formatting and in finding the largest magnitude of
// a slice: where the processor has it, unless a test chose the scalar way.
bool entryLinesUseVectors();

// For tests only: the way the writer takes from now on, process-wide, so that both run on every
// machine. False, with nothing changed, when the processor lacks way.
bool takeEntryLineWayForTesting(EntryLineWay way);

} // namespace zv
