#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

// The longest file name, in bytes, that the file system of folder takes: asked of folder, or,
// where it does not exist yet, of the nearest folder above it, on whose file system it will be
// made. 255, the usual limit, where the system cannot tell.
std::size_t longestFileName(std::string_view folder);

// True when a file of this name (its bytes as written) can be made in folder, as far as its
// length goes.
bool fileNameFits(std::string_view folder, std::string_view name);

} // namespace zv
