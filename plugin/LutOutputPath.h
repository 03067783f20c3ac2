#pragma once

#include <string>

namespace zv {

// Where a LUT is written, from the path a request or the "outputPath" parameter gives: without
// blanks and tabs at either end, and with ".cube" appended unless the last path component
// already ends in exactly ".cube" or ".CUBE" (a leading dot does not start an extension, so
// ".cube" alone becomes ".cube.cube"; "x.Cube" becomes "x.Cube.cube"). Empty when nothing is
// left after trimming.
std::string normalizeLutOutputPath(const std::string& path);

} // namespace zv
