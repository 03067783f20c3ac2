#pragma once

namespace zv {

// The digits after the decimal point that a .cube file can be written with. The plug-in refuses
// a request outside this range with this reason; the application reads a stored precision
// outside it as its default, so it never asks for one.
inline constexpr int kMinCubePrecision = 1;
inline constexpr int kMaxCubePrecision = 16;

inline constexpr bool isCubePrecision(long long digits) {
    return digits >= kMinCubePrecision && digits <= kMaxCubePrecision;
}

} // namespace zv
