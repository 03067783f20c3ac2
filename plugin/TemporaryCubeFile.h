#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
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

    // Writes the next piece of the text; false when not all of it could be written.
    bool append(std::string_view text);

    // Allocates about bytes of disk space for the text ahead of writing, where the file system
    // can; what the text does not use is given back when the file is published.
    void reserve(std::uint64_t bytes);

    // Gives an unnamed file the name ".zelovantis-<n>.tmp" (the same way) only now that it is
    // complete; closes it, asks commitCheck (when given), and renames it to target.
    bool publish(const std::filesystem::path& target, const std::function<bool()>& commitCheck);

    const std::string& path() const { return tempPath; }

private:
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
