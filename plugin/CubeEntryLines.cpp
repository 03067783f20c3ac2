#include "plugin/CubeEntryLines.h"

#include "common/CubePrecision.h"
#include "plugin/CubeEntryLinesInternal.h"
#include "plugin/CubeWriterInternal.h"
#include "plugin/ProcessorFeatures.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The vector way: four lines (twelve numbers) at a time, where every number is at least 0 and below
// 10 once rounded, as the values of a graded lattice nearly always are: then each number is exactly
// "d.<P digits>" and its separator, P + 3 bytes, and the twelve sit at fixed places. Any other
// group of four lines goes one number at a time.
//
// A float times 10^P (P ≤ 12) has at most 24 + 28 significant bits, so in a double the product is
// exact and rounding it to an integer, ties to even, gives exactly what writeFixedDecimal
// computes in integers. The integer (below 10^13) is cut into four groups of four digits in
// doubles, the groups into digit pairs and digits in 16-bit lanes, and a byte shuffle puts the
// digits, the point and the separator in place.
//
// The host's rounding mode is not named everywhere, yet changes nothing: the scaling product is
// exact and rounded with the mode named, the multiply and add in split() are rounded as the host
// rounds, but their result lies so far from the integer its floor must find that an error of an
// ulp either way cannot cross it, and the products and differences after it are exact. The output
// is right by that margin, not by the instructions. A host that flushes subnormals to zero changes
// nothing either, as they round to zero at every precision here.
namespace zv {
namespace {

// One number at a time, at precision P.
template <int P> char* formatScalar(char* out, const float* values, std::size_t count) {
    for (const float* end = values + 3 * count; values != end; values += 3) {
        out = writeFixedDecimal<P>(out, values[0]);
        *out++ = ' ';
        out = writeFixedDecimal<P>(out, values[1]);
        *out++ = ' ';
        out = writeFixedDecimal<P>(out, values[2]);
        *out++ = '\n';
    }
    return out;
}

#if defined(__x86_64__)

#define ZV_VECTOR_TARGET __attribute__((target("avx2"), always_inline)) inline

// r (exact integers below 10^13) split into q = floor(r / d) and r - q·d. (r + 1/2) / d lies at
// least 1 / (2d) from an integer, far more than the error of the sum and product as the host
// rounds them (an ulp at most in any mode), so its floor is exact without a correction; q·d and
// r - q·d are exact.
ZV_VECTOR_TARGET void split(__m256d r, double d, double inverse, __m256d& q, __m256d& rest) {
    q = _mm256_round_pd(
        _mm256_mul_pd(_mm256_add_pd(r, _mm256_set1_pd(0.5)), _mm256_set1_pd(inverse)),
        _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    rest = _mm256_sub_pd(r, _mm256_mul_pd(q, _mm256_set1_pd(d)));
}

// 16-bit lanes below 100 as their two digits (values, not yet characters), tens first in memory.
ZV_VECTOR_TARGET __m256i digitPairs(__m256i y) {
    // y · 103 >> 10 is y / 10 for every y below 1000.
    const __m256i tens = _mm256_srli_epi16(_mm256_mullo_epi16(y, _mm256_set1_epi16(103)), 10);
    const __m256i ones = _mm256_sub_epi16(y, _mm256_mullo_epi16(tens, _mm256_set1_epi16(10)));
    return _mm256_or_si256(tens, _mm256_slli_epi16(ones, 8));
}

// The sixteen digits of four integers below 10^13 (exact doubles), as character values, numbers
// 0 and 1 in the low half, 2 and 3 in the high half, most significant digit first.
ZV_VECTOR_TARGET void sixteenDigits(__m256d r, __m128i (&digits)[4]) {
    __m256d high, low, c0, c1, c2, c3;
    split(r, 1e8, 1e-8, high, low);
    split(high, 1e4, 1e-4, c0, c1);
    split(low, 1e4, 1e-4, c2, c3);
    // Groups of four digits, gathered number by number into 16-bit lanes.
    const __m128i g01 = _mm_packs_epi32(_mm256_cvttpd_epi32(c0), _mm256_cvttpd_epi32(c1));
    const __m128i g23 = _mm_packs_epi32(_mm256_cvttpd_epi32(c2), _mm256_cvttpd_epi32(c3));
    const __m128i g02 = _mm_unpacklo_epi16(g01, g23);
    const __m128i g13 = _mm_unpackhi_epi16(g01, g23);
    const __m256i groups =
        _mm256_set_m128i(_mm_unpackhi_epi16(g02, g13), _mm_unpacklo_epi16(g02, g13));
    // Each group of four as two pairs: x · 5243 >> 19 is x / 100 for every x below 10^4.
    const __m256i hundreds =
        _mm256_srli_epi16(_mm256_mulhi_epu16(groups, _mm256_set1_epi16(5243)), 3);
    const __m256i rest =
        _mm256_sub_epi16(groups, _mm256_mullo_epi16(hundreds, _mm256_set1_epi16(100)));
    const __m256i zeros = _mm256_set1_epi8('0');
    const __m256i even = _mm256_add_epi8(digitPairs(_mm256_unpacklo_epi16(hundreds, rest)), zeros);
    const __m256i odd = _mm256_add_epi8(digitPairs(_mm256_unpackhi_epi16(hundreds, rest)), zeros);
    digits[0] = _mm256_castsi256_si128(even);
    digits[1] = _mm256_castsi256_si128(odd);
    digits[2] = _mm256_extracti128_si256(even, 1);
    digits[3] = _mm256_extracti128_si256(odd, 1);
}

// Where the digits of one number go: its last P + 1 of sixteen digits, the point after the
// first of them; other bytes come out zero, for the point and the separator to be added.
template <int P> constexpr std::array<char, 16> placeDigits() {
    std::array<char, 16> order{};
    for (char& byte : order)
        byte = static_cast<char>(0x80);
    order[0] = static_cast<char>(15 - P);
    for (int i = 0; i < P; ++i)
        order[static_cast<std::size_t>(2 + i)] = static_cast<char>(16 - P + i);
    return order;
}

template <int P> constexpr std::array<char, 16> pointAnd(char separator) {
    std::array<char, 16> bytes{};
    bytes[1] = '.';
    bytes[P + 2] = separator;
    return bytes;
}

template <int P>
__attribute__((target("avx2"))) char* formatVector(char* out, const float* values,
                                                   std::size_t count) {
    static constexpr std::array<char, 16> kOrder = placeDigits<P>();
    static constexpr std::array<char, 16> kBlank = pointAnd<P>(' ');
    static constexpr std::array<char, 16> kLineEnd = pointAnd<P>('\n');
    const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOrder.data()));
    const __m128i blank = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBlank.data()));
    const __m128i lineEnd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLineEnd.data()));
    const __m256d scale = _mm256_set1_pd(static_cast<double>(fixed_decimal_detail::pow10(P)));
    const __m256d limit = _mm256_set1_pd(static_cast<double>(fixed_decimal_detail::pow10(P + 1)));
    constexpr std::size_t kRecord = P + 3;
    constexpr std::size_t kGroupLines = 4;
    std::size_t line = 0;
    for (; line + kGroupLines <= count; line += kGroupLines) {
        const float* group = values + 3 * line;
        __m256d scaled[3];
        int outside = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const __m128 four = _mm_loadu_ps(group + 4 * i);
            // A set sign bit (negative numbers and -0) needs a sign; 10 and more, another digit.
            outside |= _mm_movemask_ps(four);
            scaled[i] = _mm256_round_pd(_mm256_mul_pd(_mm256_cvtps_pd(four), scale),
                                        _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            outside |= _mm256_movemask_pd(_mm256_cmp_pd(scaled[i], limit, _CMP_NLT_UQ));
        }
        if (outside != 0) {
            out = formatScalar<P>(out, group, kGroupLines);
            continue;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            __m128i digits[4];
            sixteenDigits(scaled[i], digits);
            for (std::size_t j = 0; j < 4; ++j) {
                // Every third number ends its line.
                const std::size_t number = 4 * i + j;
                const __m128i text = _mm_or_si128(_mm_shuffle_epi8(digits[j], order),
                                                  number % 3 == 2 ? lineEnd : blank);
                // Sixteen bytes where the number takes P + 3: the next number's store covers
                // the rest, and past the last one the caller's slack does.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + number * kRecord), text);
            }
        }
        out += 3 * kGroupLines * kRecord;
    }
    return formatScalar<P>(out, values + 3 * line, count - line);
}

#endif

using LineFormatter = char* (*)(char*, const float*, std::size_t);

// Both ways at one precision; no vector way above kVectorEntryMaxPrecision or off x86-64.
struct EntryLineWays {
    LineFormatter scalar;
    LineFormatter vector;
};

template <int P> constexpr EntryLineWays waysAt() {
#if defined(__x86_64__)
    if constexpr (P <= kVectorEntryMaxPrecision)
        return {&formatScalar<P>, &formatVector<P>};
#endif
    return {&formatScalar<P>, nullptr};
}

template <int... P>
constexpr std::array<EntryLineWays, sizeof...(P)> waysTable(std::integer_sequence<int, P...>) {
    return {waysAt<P + 1>()...};
}

// Row precision - 1.
constexpr auto kWays = waysTable(std::make_integer_sequence<int, kMaxCubePrecision>{});

std::atomic<bool> scalarChosen{false};

} // namespace

bool entryLinesUseVectors() {
    return hasAvx2() && !scalarChosen.load(std::memory_order_relaxed);
}

bool takeEntryLineWayForTesting(EntryLineWay way) {
    if (way == EntryLineWay::vector && !hasAvx2())
        return false;
    scalarChosen.store(way == EntryLineWay::scalar, std::memory_order_relaxed);
    return true;
}

char* formatEntryLinesScalar(char* out, const float* values, std::size_t count, int precision) {
    if (!isCubePrecision(precision))
        return out;
    return kWays[static_cast<std::size_t>(precision - 1)].scalar(out, values, count);
}

char* formatEntryLinesVector(char* out, const float* values, std::size_t count, int precision) {
    if (!isCubePrecision(precision) || !hasAvx2())
        return nullptr;
    const LineFormatter vector = kWays[static_cast<std::size_t>(precision - 1)].vector;
    return vector != nullptr ? vector(out, values, count) : nullptr;
}

char* formatEntryLines(char* out, const float* values, std::size_t count, int precision) {
    if (!isCubePrecision(precision))
        return out;
    const EntryLineWays& ways = kWays[static_cast<std::size_t>(precision - 1)];
    if (ways.vector != nullptr && entryLinesUseVectors())
        return ways.vector(out, values, count);
    return ways.scalar(out, values, count);
}

} // namespace zv
