/*
 * Checks the canonical UUID text shape by position alone.
 */
#include "plugin/CaptureRequestId.h"

namespace zv {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

bool isCaptureRequestId(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Positions 8, 13, 18 and 23 must be dashes; every other position must be a hex digit of
        // either case.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace zv
