#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Internal to CubeWriter: the temporary sibling through which one .cube file is published.
namespace zv {

class TemporaryCubeFile {
public:
    TemporaryCubeFile() = default;
    TemporaryCubeFile(const TemporaryCubeFile&) = delete;
    TemporaryCubeFile& operator=(const TemporaryCubeFile&) = delete;
    // Closes the file and removes the file unless it was published; errors are ignored.
    ~TemporaryCubeFile();

    // Opens an unnamed file in target's folder where the file system allows it, so that a
    // process killed while writing leaves nothing behind. Elsewhere creates
    // ".zelovantis-<n>.tmp" exclusively there, trying the next n when the name is taken (at most
    // 100 times).
    bool create(const std::filesystem::path& target);

    // Writes the next pieces of the text, in one system call where the system takes them all;
    // false when not all of them could be written.
    bool append(std::span<const std::string_view> texts);
    bool append(std::string_view text) { return append(std::span(&text, 1)); }

    // Allocates about bytes of disk space for the text ahead of writing, where the file system
    // can; what the text does not use is given back when the file is published.
    void reserve(std::uint64_t bytes);

    // Asks commitCheck (when given) once the file is complete and renames it to target. An
    // unnamed file is checked while still unnamed and then linked to target directly, or, when
    // target exists, under ".zelovantis-<n>.tmp" (named the same way) and renamed over it at
    // once: a process killed in between leaves that name behind for the shortest time the
    // system allows. A named file is closed before the check.
    bool publish(const std::filesystem::path& target, const std::function<bool()>& commitCheck);

    // Removes the temporary files that writes killed before publishing left in target's folder:
    // files named ".zelovantis-<n>.tmp", owned by this user, unchanged for longer than
    // kStaleAge. Nothing else in the folder is touched; errors are ignored.
    static void removeStaleBeside(const std::filesystem::path& target);

    // Far longer than any write keeps its temporary file unchanged: a live writer changes it
    // every few milliseconds until it renames it, or names it only for the rename. An hour also
    // absorbs clocks of file servers that are off by minutes and a machine suspended mid-write.
    static constexpr std::chrono::minutes kStaleAge{60};

    const std::string& path() const { return tempPath; }

private:
    bool publishNamed(const std::filesystem::path& target,
                      const std::function<bool()>& commitCheck);
    bool publishUnnamed(const std::filesystem::path& target,
                        const std::function<bool()>& commitCheck);
    // Links the unnamed file under a fresh temporary name in folder.
    bool nameUnnamed(const std::filesystem::path& folder);

    std::string tempPath;
    int fd = -1;
    bool unnamed = false;
    std::uint64_t written = 0;
    std::uint64_t reserved = 0;
};

// Numbers the temporary files: started from the monotonic clock on first use, so that names
// rarely collide with a previous run's leftovers; each attempt takes the next number.
std::atomic<std::uint64_t>& temporaryCubeSequence();

} // namespace zv
