#include "plugin/CubeEntryLines.h"

#include "common/CubePrecision.h"
#include "plugin/CubeEntryLinesInternal.h"
#include "plugin/ProcessorFeatures.h"

#include <array>
#include <utility>

namespace zv {
namespace {

template <int P> char* formatScalar(char* out, const float* values, std::size_t count) {
    return formatEntryLinesWith<P>(out, values, count);
}

using LineFormatter = char* (*)(char*, const float*, std::size_t);

template <class Make, int... P>
constexpr std::array<LineFormatter, sizeof...(P)> formatters(Make make,
                                                             std::integer_sequence<int, P...>) {
    return {make.template operator()<P + 1>()...};
}

constexpr auto kScalar = formatters([]<int P>() { return &formatScalar<P>; },
                                    std::make_integer_sequence<int, kMaxCubePrecision>{});

} // namespace

char* formatEntryLinesScalar(char* out, const float* values, std::size_t count, int precision) {
    if (!isCubePrecision(precision))
        return out;
    return kScalar[static_cast<std::size_t>(precision - 1)](out, values, count);
}

char* formatEntryLinesVector(char* out, const float* values, std::size_t count, int precision) {
    if (precision < 1 || precision > kVectorEntryMaxPrecision || !hasAvx2())
        return nullptr;
    return formatEntryLinesVectorUnchecked(out, values, count, precision);
}

char* formatEntryLines(char* out, const float* values, std::size_t count, int precision) {
    if (hasAvx2() && precision >= 1 && precision <= kVectorEntryMaxPrecision)
        return formatEntryLinesVectorUnchecked(out, values, count, precision);
    return formatEntryLinesScalar(out, values, count, precision);
}

} // namespace zv
