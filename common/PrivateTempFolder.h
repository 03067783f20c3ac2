#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// Where the request, response and result files live. A temporary folder private to the user (as
// on macOS) is used as it is. A shared one (Linux's /tmp) would let another user plant a request,
// a symbolic link or a folder under our name, so there the user's runtime folder
// ($XDG_RUNTIME_DIR, which no other user can write) is used, and only without one a subfolder
// "zelovantis-<uid>" of the shared folder that only the user can enter. The chosen folder is
// opened once and checked on its descriptor; every file operation then goes through that
// descriptor, so no path is resolved twice and a folder swapped meanwhile changes nothing.
namespace zv {

struct TempFolder {
    std::string path;  // set when the folder can be used
    std::string error; // otherwise one line: "Temporary folder <path> refused: <why>"

    bool ok() const { return error.empty(); }
    // The open folder; -1 when refused.
    int fd() const { return descriptor ? *descriptor : -1; }

    // Opens name in the folder (flags as for open; O_NOFOLLOW and O_CLOEXEC are added, so a
    // planted symbolic link is refused, never followed). -1 with errno on failure.
    int openFile(std::string_view name, int flags, mode_t mode = 0600) const;
    // Renames within the folder; replaces what is at to.
    bool renameFile(std::string_view from, std::string_view to) const;
    bool removeFile(std::string_view name) const;

    std::shared_ptr<const int> descriptor; // closes the folder when the last copy goes
};

// The folder for the user running this process, from $TMPDIR, $XDG_RUNTIME_DIR and the real
// user id.
TempFolder privateTempFolder();

// The same rule with its inputs given: the two variables' values (nullptr when unset) and the
// user.
TempFolder privateTempFolder(const char* tmpdir, const char* runtimeDir, uid_t uid);

} // namespace zv
