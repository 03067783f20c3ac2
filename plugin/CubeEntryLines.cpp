#include "plugin/CubeEntryLines.h"

#include "common/CubePrecision.h"
#include "plugin/CubeEntryLinesInternal.h"
#include "plugin/ProcessorFeatures.h"

#include <array>
#include <utility>

namespace zv {
namespace {

using LineFormatter = char* (*)(char*, const float*, std::size_t);

template <int... P>
constexpr std::array<LineFormatter, sizeof...(P)>
scalarFormatters(std::integer_sequence<int, P...>) {
    return {&formatEntryLinesWith<P + 1>...};
}

constexpr auto kScalar = scalarFormatters(std::make_integer_sequence<int, kMaxCubePrecision>{});

bool hasVectorWay(int precision) {
    return isCubePrecision(precision) && precision <= kVectorEntryMaxPrecision && hasAvx2();
}

} // namespace

char* formatEntryLinesScalar(char* out, const float* values, std::size_t count, int precision) {
    if (!isCubePrecision(precision))
        return out;
    return kScalar[static_cast<std::size_t>(precision - 1)](out, values, count);
}

char* formatEntryLinesVector(char* out, const float* values, std::size_t count, int precision) {
    if (!hasVectorWay(precision))
        return nullptr;
    return formatEntryLinesVectorUnchecked(out, values, count, precision);
}

char* formatEntryLines(char* out, const float* values, std::size_t count, int precision) {
    if (hasVectorWay(precision))
        return formatEntryLinesVectorUnchecked(out, values, count, precision);
    return formatEntryLinesScalar(out, values, count, precision);
}

} // namespace zv
