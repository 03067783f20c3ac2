#pragma once

#include "testing/ofxhost/FloatImage.h"

#include <string>

namespace zv::ofxhost {

// Float RGBA image files, so a person can render a frame by hand with zv-ofxhost.
//
// A path ending in ".exr" is OpenEXR (when the host was built with it): x is kept, and y is
// flipped about the display window so that the bottom row of the picture is OFX row 0 (or the
// image's lowest row when it lies below 0).
//
// Any other path is the raw format: the pixels exactly as FloatImage holds them (little-endian
// 32-bit floats, R G B A, bottom row first), with a sidecar "<path>.txt" of two lines:
//     zv-float-rgba 1
//     bounds <x1> <y1> <x2> <y2>
//
// Both return false and leave a message naming the file in error when they fail.
bool readImage(const std::string& path, FloatImage& image, std::string& error);
bool writeImage(const std::string& path, const FloatImage& image, std::string& error);

// Whether this build reads and writes OpenEXR.
bool exrSupported();

} // namespace zv::ofxhost
