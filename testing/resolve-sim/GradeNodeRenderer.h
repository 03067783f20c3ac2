#pragma once

#include "testing/resolve-sim/SimScene.h"

#include <QString>
#include <memory>

// Applies the built-in grade and spatial nodes: a 3D LUT from a ".cube" file (tetrahedral
// interpolation), an ASC CDL, and a Gaussian blur. LUT files are read once and kept.
namespace zv::sim {

class GradeNodeRenderer {
public:
    GradeNodeRenderer();
    ~GradeNodeRenderer();
    GradeNodeRenderer(const GradeNodeRenderer&) = delete;
    GradeNodeRenderer& operator=(const GradeNodeRenderer&) = delete;

    // Changes the image in place. Answers an empty text, or what went wrong (the image is then
    // left as it was). Plug-in nodes are not its business and pass unchanged.
    QString apply(const NodeEffect& effect, Image& image);

private:
    struct Processors;
    std::unique_ptr<Processors> processors_;
};

// A separable Gaussian blur of all four channels with the given sigma in pixels; edges repeat.
void gaussianBlur(Image& image, double sigma);

} // namespace zv::sim
