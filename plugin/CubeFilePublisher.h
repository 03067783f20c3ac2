#pragma once

#include "plugin/CubeFileCalls.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Internal to CubeWriter: publishes a .cube file. Everything between the text and the published
// file happens here: the target's folders, the leftovers of killed writes, disk space, the
// temporary file, the commit check and the rename.
namespace zv {

class CubeFilePublisher {
public:
    // Works through calls, which must outlive it.
    explicit CubeFilePublisher(const CubeFileCalls& calls = CubeFileCalls::system());
    CubeFilePublisher(const CubeFilePublisher&) = delete;
    CubeFilePublisher& operator=(const CubeFilePublisher&) = delete;
    // Unless the file was published: removes it, and the folders create made; errors are ignored.
    ~CubeFilePublisher();

    // Makes the file that will become target: creates target's missing folders (again when
    // another write removed them meanwhile), opens the file, removes the temporary files of ours
    // there that no live writer holds (killed writes left them) and allocates about
    // expectedBytes of disk space for it where the file system can (what the text does not use
    // is given back when it is published). When the file system is full, the leftovers are
    // removed first, where the file or a missing folder was to be made, and the file made once
    // more.
    //
    // The file is unnamed where the file system allows it and the system shows the process's
    // open files (/proc), so that a process killed while writing leaves nothing behind. Elsewhere
    // it is ".zelovantis-<n>.tmp" in target's folder (cut to the names its file system takes, see
    // common/TemporaryFileName.h), created exclusively, the next n tried when the name is taken
    // (at most 100 times), and marked as in use (a lock held while it is open)
    // so that other writes never remove it.
    bool create(const std::filesystem::path& target, std::uint64_t expectedBytes = 0);

    // Writes the next pieces of the text, in one system call where the system takes them all;
    // false when not all of them could be written.
    bool append(std::span<const std::string_view> texts);
    bool append(std::string_view text) { return append(std::span(&text, 1)); }

    // Closes the complete file (false when closing reports an error), asks commitCheck (when
    // given) and only then gives the file target's name. A second handle keeps the file, and its
    // mark, until it has that name. An unnamed file is linked to target directly, or, when target
    // exists, under ".zelovantis-<n>.tmp" (named the same way) and renamed over it at once: a
    // process killed in between leaves that name behind for the shortest time the system allows.
    bool publish(const std::function<bool()>& commitCheck);

    // Why the call that returned false failed: the error of the system call that failed,
    // CubeWriteError::commitRefused when the commit check said no, or
    // CubeWriteError::unfinishedFileRemoved when the named file was gone when it was to be given
    // target's name (its folder was removed, or a sweep took it for a leftover).
    const std::error_code& failure() const { return failure_; }

    // A temporary file of ours that no writer marks is taken for a leftover once it has not
    // changed for this long: a live writer changes its file every few milliseconds until it
    // renames it. Where marks cannot be seen across machines (network file systems), a writer
    // on another machine has marked its file without this one seeing it, and is kept by this.
    static constexpr std::chrono::minutes kUnchangedAge{1};
    // Where the file system keeps no marks at all, the age for every temporary file of ours; so
    // too where it refuses every lock, as it refused this write's own (on its file, or, on a full
    // file system where no file could be made, on the folder). An hour also absorbs a machine
    // suspended mid-write.
    static constexpr std::chrono::minutes kStaleAge{60};

private:
    bool makeFoldersAndOpen();
    bool removeAbandonedWithoutFile();
    bool openIn(const std::filesystem::path& folder);
    std::string openFileLink(int fd) const;
    bool renameToTarget();
    bool linkUnnamed();
    bool fail(int errorNumber);

    const CubeFileCalls& calls_;
    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> madeFolders_; // outermost first
    std::string tempPath_;                           // empty while the file has no name of ours
    int fd_ = -1;
    bool unnamed_ = false;
    bool marksRefused_ = false; // the file system refused this write's own mark
    bool published_ = false;
    std::uint64_t written_ = 0;
    std::uint64_t reserved_ = 0;
    std::error_code failure_;
};

} // namespace zv
