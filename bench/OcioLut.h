/*
 * Copies a table stored red-fastest into an OpenColorIO 3D LUT entry by entry. lutEntryIndex
 * locates each entry's three floats, and OpenColorIO receives the (r, g, b) indices explicitly, so
 * the two storage layouts never need to agree.
 */
#pragma once

#include "plugin/LutTable.h"

#include <OpenColorIO/OpenColorIO.h>
#include <vector>

namespace zv::bench {

namespace OCIO = OCIO_NAMESPACE;

// OpenColorIO's 3D LUT holding a table of size n (red fastest), interpolated tetrahedrally.
inline OCIO::Lut3DTransformRcPtr ocioLut(const std::vector<float>& table, int n) {
    auto lut = OCIO::Lut3DTransform::Create(static_cast<unsigned long>(n));
    lut->setInterpolation(OCIO::INTERP_TETRAHEDRAL);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const float* e = table.data() + lutEntryIndex(n, r, g, b) * 3;
                lut->setValue(static_cast<unsigned long>(r), static_cast<unsigned long>(g),
                              static_cast<unsigned long>(b), e[0], e[1], e[2]);
            }
    return lut;
}

} // namespace zv::bench
