#include "common/LutOutputPath.h"

#include <algorithm>

namespace zv {
namespace {

constexpr std::string_view kBlanks = " \t";

// From the last "." of the last path component on; a leading "." does not count.
std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

} // namespace

std::string normalizeLutName(std::string_view name) {
    std::string text(name);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

bool fitsOnRequestLine(std::string_view text) {
    constexpr std::string_view kNotCarried{"\n\r\0", 3};
    return text.find_first_of(kNotCarried) == std::string_view::npos;
}

bool holdsPathSeparator(std::string_view text) {
    // The one folder separator of the systems both sides run on; NUL ends a path early. A
    // backslash is an ordinary character of a name there, written as it comes.
    constexpr std::string_view kSeparators{"/\0", 2};
    return text.find_first_of(kSeparators) != std::string_view::npos;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && !holdsPathSeparator(name);
}

std::string normalizeLutOutputPath(std::string_view path) {
    const std::string text = normalizeLutName(path);
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    std::string trimmed = text.substr(first, last - first + 1);
    const std::string_view extension = extensionOf(trimmed);
    if (extension != ".cube" && extension != ".CUBE")
        trimmed += ".cube";
    return trimmed;
}

} // namespace zv
