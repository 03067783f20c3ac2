/*
 * Gives CubeWriter's own refusals an error category of their own, so that make_error_code turns a
 * CubeWriteError into a std::error_code that never equals a system error with the same number. The
 * category is one function-local static, so every such code refers to the same category object.
 */
#include "plugin/CubeWriteError.h"

#include <string>

namespace zv {
namespace {

class CubeWriteCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "cube writer"; }

    std::string message(int value) const override {
        switch (static_cast<CubeWriteError>(value)) {
        case CubeWriteError::valueNotFinite:
            return "the LUT holds values that are not finite numbers";
        case CubeWriteError::tableRefused:
            return "the LUT's size, table or decimal precision cannot be written as a .cube file";
        case CubeWriteError::commitRefused:
            return "the write was called off before the file was published";
        case CubeWriteError::unfinishedFileRemoved:
            return "the file being written was removed before it was published: its folder was "
                   "removed, or a write from another computer took it for a leftover after it "
                   "had waited over a minute";
        }
        // A value that names no enumerator falls through the switch and is reported by its number,
        // so 7 gives "unknown cube writer error 7".
        return "unknown cube writer error " + std::to_string(value);
    }
};

} // namespace

const std::error_category& cubeWriteCategory() {
    static const CubeWriteCategory category;
    return category;
}

std::error_code make_error_code(CubeWriteError error) {
    return {static_cast<int>(error), cubeWriteCategory()};
}

} // namespace zv
