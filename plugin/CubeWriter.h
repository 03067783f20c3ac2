#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv {

// Writes a LUT table (see LutTable.h) as a .cube file and publishes it atomically: the text is
// formatted in slices (on worker threads for large tables) and streamed in order into a new
// temporary file beside the target, which is closed, offered to commitCheck, and only then
// renamed over the target. A reader sees the old file or the new one,
// never a part; a commit check that says no leaves the target as it was.
class CubeWriter {
public:
    // True when the file was published. False, with no temporary file left behind, when precision
    // is outside 1 … 16, size < 2, path is empty, the table does not hold size³ finite entries,
    // a folder or file cannot be written, or commitCheck (when given) answers false. Missing
    // parent folders are created; temporary files that killed writes left in the folder long
    // ago are removed.
    static bool write(const std::string& path, const std::string& title,
                      const std::string& description, int size, const std::vector<float>& lut,
                      int precision, const std::function<bool()>& commitCheck);
};

} // namespace zv
