#pragma once

#include "testing/resolve-sim/Image.h"

#include <QString>

// Writes a picture as a DPX file: one RGB element, 10 bits per channel filled into 32-bit words
// (method A), big-endian, rows from the top, the data at byte 2048 after the standard headers.
namespace zv::sim {

bool writeDpx(const Image& image, const QString& path);

} // namespace zv::sim
