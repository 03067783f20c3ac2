#pragma once

#include <string>
#include <sys/types.h>

// Where the request, response and result files live. A per-user temporary folder (as on macOS) is
// used as it is. A folder that others can write to (Linux's /tmp) would let another user plant a
// request or a symbolic link, so there we use a subfolder "zelovantis-<uid>" that only the user
// can enter, and refuse one that anybody else could have prepared.
namespace zv {

struct TempFolder {
    std::string path;  // set when the folder can be used
    std::string error; // otherwise: names the path and what is wrong with it

    bool ok() const { return error.empty(); }
};

// The folder for the user running this process, from $TMPDIR and the real user id.
TempFolder privateTempFolder();

// The same rule with its inputs given: tmpdir is $TMPDIR's value (nullptr when unset), uid the user.
TempFolder privateTempFolder(const char* tmpdir, uid_t uid);

} // namespace zv
