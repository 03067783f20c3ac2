#pragma once

#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace zv {

struct CubeFileCalls;

// Writes a LUT table (see LutTable.h) as a .cube file. The text is formatted in slices (on worker
// threads for large tables) and streamed in order into a temporary file (CubeFilePublisher, which
// holds everything about where the file comes from), which is closed, offered to commitCheck, and
// only then given the target's name. A reader sees the old file or the new one, never a part; a
// commit check that says no leaves the target as it was.
class CubeWriter {
public:
    // True when the file was published. False, with no temporary file and no folder of its own
    // left behind, when precision is outside 1 … 16, size < 2, path is empty, the table does not
    // hold size³ finite entries, a folder or file cannot be written, or commitCheck (when given)
    // answers false. Missing parent folders are created; temporary files that killed writes left
    // in the folder are removed.
    static bool write(const std::string& path, const std::string& title,
                      const std::string& description, int size, const std::vector<float>& lut,
                      int precision, const std::function<bool()>& commitCheck);

    // The same, telling in failure why it returned false: a CubeWriteError when the writer
    // refused (a value not finite, a table or precision refused, commitCheck said no), else the
    // error of the system call that failed. Cleared on success.
    //
    // A file removed before it had its name (its folder was removed, or a write from another
    // machine took it for a leftover while this one waited) is written once more;
    // CubeWriteError::unfinishedFileRemoved when that one goes the same way.
    static bool write(const std::string& path, const std::string& title,
                      const std::string& description, int size, const std::vector<float>& lut,
                      int precision, const std::function<bool()>& commitCheck,
                      std::error_code& failure);

    // The same, through calls (CubeFileCalls.h) instead of the system's own.
    static bool write(const std::string& path, const std::string& title,
                      const std::string& description, int size, const std::vector<float>& lut,
                      int precision, const std::function<bool()>& commitCheck,
                      std::error_code& failure, const CubeFileCalls& calls);
};

} // namespace zv
