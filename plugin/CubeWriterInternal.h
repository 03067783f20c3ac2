#pragma once

#include <atomic>
#include <cstdint>

// Internal to the .cube writer: the switches of its pieces. The writer reads them; tests turn them
// to run it as another processor, another file system or another machine would. The plug-in
// never turns one.
namespace zv {

// The ways the writer can take: the processor's vector instructions (AVX2) or none.
enum class EntryLineWay { vector, scalar };

// Whether the writer takes the vector way, in formatting and in finding the largest magnitude of
// a slice: where the processor has it, unless a test chose the scalar way.
bool entryLinesUseVectors();

// For tests only: the way the writer takes from now on, process-wide, so that both run on every
// machine. False, with nothing changed, when the processor lacks way.
bool takeEntryLineWayForTesting(EntryLineWay way);

// Numbers the temporary files: started from the monotonic clock on first use, so that names
// rarely collide with a previous run's leftovers; each attempt takes the next number.
std::atomic<std::uint64_t>& temporaryCubeSequence();

// For tests only, process-wide: with hidden true, a system that hides the process's open files
// (/proc), where unnamed files are not used.
void hideOpenFilesForTesting(bool hidden);

// For tests only, process-wide: closing a written file reports errorNumber (0: what the system
// reports), as a file system that reports write errors only then would.
void failClosingForTesting(int errorNumber);

// For tests only, process-wide: the look at a file just created under a temporary name (the
// check that it is still the file created) fails with errorNumber (0: as the system answers).
void failCheckingNewFilesForTesting(int errorNumber);

// How the file system shows the in-use marks (locks) of writers on other machines.
enum class FileLocks {
    seen,    // every writer's marks, as on a local file system
    unseen,  // marking succeeds but no other writer sees it (NFS without a lock service, SMB
             // without byte-range locks): each machine sees its own marks only
    failing, // marking fails with ENOLCK
};

// For tests only: the writes the calling thread makes from now on see marks as locks says, as the
// writes of another machine would; each thread starts with FileLocks::seen.
void takeFileLocksForTesting(FileLocks locks);

} // namespace zv
