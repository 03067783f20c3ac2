#pragma once

#include "plugin/CubeFileCalls.h"

#include <cerrno>
#include <unistd.h>

// The .cube writer's file calls as other file systems and machines answer them.
namespace zv::test {

// How the file system shows the in-use marks (locks) of writers on other machines.
enum class FileLocks {
    seen,    // every writer's marks, as on a local file system
    unseen,  // marking succeeds but no other writer sees it (NFS without a lock service, SMB
             // without byte-range locks)
    failing, // marking fails with ENOLCK
    refused, // every lock is refused with EACCES, as if another held it
};

inline CubeFileCalls withLocks(FileLocks locks, CubeFileCalls calls = {}) {
    switch (locks) {
    case FileLocks::seen:
        break;
    case FileLocks::unseen:
        calls.lock = [](int, short) {
            return 0;
        };
        break;
    case FileLocks::failing:
        calls.lock = [](int, short) {
            errno = ENOLCK;
            return -1;
        };
        break;
    case FileLocks::refused:
        calls.lock = [](int, short) {
            errno = EACCES;
            return -1;
        };
        break;
    }
    return calls;
}

// A system that hides the process's open files (/proc): no file is unnamed there.
inline CubeFileCalls hidingOpenFiles(CubeFileCalls calls = {}) {
    calls.openFiles = "/zelovantis-hidden-proc/self/fd/";
    return calls;
}

// Closing the written file lets it go and reports errorNumber, as a file system that reports
// write errors only then does.
inline CubeFileCalls closingFails(int errorNumber, CubeFileCalls calls = {}) {
    calls.close = [errorNumber](int fd) {
        ::close(fd);
        errno = errorNumber;
        return -1;
    };
    return calls;
}

// Closing the written file is interrupted by a signal: it lets the file go without a word from
// the file system, which had lost the data (errorNumber) and reports it to whoever asks (fsync).
inline CubeFileCalls closingInterruptedOnLostData(int errorNumber, CubeFileCalls calls = {}) {
    calls.close = [](int fd) {
        ::close(fd);
        errno = EINTR;
        return -1;
    };
    calls.sync = [errorNumber](int) {
        errno = errorNumber;
        return -1;
    };
    return calls;
}

} // namespace zv::test
