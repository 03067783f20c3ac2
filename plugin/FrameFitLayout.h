#pragma once

#include "plugin/HaldLayoutSpec.h"

namespace zv {

// Chooses the grid of one-pixel cells that holds N³ lattice points (N = cubeSize) in a frame of
// width × height pixels: at least N³ cells, no more columns than the frame is wide nor rows than
// it is high, and of all candidates the one whose column/row ratio is closest to the frame's
// (ties go to more columns). On success writes {kFrameFit, N, columns, rows, -1}; on failure
// (N < 2, an empty frame, or too few pixels) leaves layout untouched.
bool tryBuildFrameFitLayout(int cubeSize, int width, int height, HaldLayoutSpec& layout);

} // namespace zv
