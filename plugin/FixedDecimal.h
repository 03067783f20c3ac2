#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Fixed-point text of floats, as written into .cube files. A float is m · 2^e with an integer
// m < 2^24, so value · 10^p = m · 5^p · 2^(e + p), and m · 5^p < 2^24 · 5^16 < 2^62 fits 64 bits.
// Shifting that right by -(e + p), with the dropped bits compared against one half, gives
// round(value · 10^p) exactly, ties to even; its decimal digits with a point before the last p
// are the text. Values whose scaled integer does not fit 64 bits (|value| ≥ 2^64 / 10^p) take
// std::to_chars.
namespace zv {

// The longest text writeFixedDecimal writes: a sign, the 39 integer digits of the largest float,
// the point and 16 digits.
inline constexpr std::size_t kFixedDecimalMaxChars = 57;

namespace fixed_decimal_detail {

inline constexpr std::uint64_t pow5(int p) {
    std::uint64_t v = 1;
    for (int i = 0; i < p; ++i)
        v *= 5;
    return v;
}

inline constexpr std::uint64_t pow10(int p) {
    std::uint64_t v = 1;
    for (int i = 0; i < p; ++i)
        v *= 10;
    return v;
}

// The eight decimal digits of v < 10^8, zero-padded, as ASCII in memory order. Each step splits
// every lane in two with a multiply-shift that divides exactly in its range: 4 + 4 digits in
// 32-bit lanes, then 2 + 2 in 16-bit lanes, then 1 + 1 in bytes.
inline std::uint64_t eightDigits(std::uint32_t v) {
    std::uint64_t x = v / 10000 | static_cast<std::uint64_t>(v % 10000) << 32;
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    x = tens | (x - tens * 10) << 8;
    return x + 0x3030303030303030ULL;
}

// The decimal digits of v without leading zeros (at least one).
inline char* writeInteger(char* out, std::uint64_t v) {
    char digits[20];
    char* start = digits + sizeof digits;
    do {
        *--start = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    const auto length = static_cast<std::size_t>(digits + sizeof digits - start);
    std::memcpy(out, start, length);
    return out + length;
}

// round(|value| · 10^P) into scaled; false when it does not fit 64 bits.
template <int P> inline bool scaledMagnitude(std::uint32_t bits, std::uint64_t& scaled) {
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint64_t mantissa = biased == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
    const int shift = (biased == 0 ? -149 : static_cast<int>(biased) - 150) + P;
    const std::uint64_t exact = mantissa * pow5(P);
    if (exact == 0) {
        scaled = 0;
        return true;
    }
    if (shift >= 0) {
        if (shift >= std::countl_zero(exact))
            return false;
        scaled = exact << shift;
        return true;
    }
    const int drop = -shift;
    if (drop >= 64) { // exact < 2^62, below one half of 2^drop
        scaled = 0;
        return true;
    }
    std::uint64_t q = exact >> drop;
    const std::uint64_t rest = exact & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (q & 1) != 0))
        ++q;
    scaled = q;
    return true;
}

} // namespace fixed_decimal_detail

// Writes a finite value, widened exactly to double, in fixed-point notation with P digits after
// the point (1 … 16), correctly rounded with exact ties to even and a sign whenever the sign bit is
// set: the same text as std::to_chars with std::chars_format::fixed, never depending on the
// locale. out needs kFixedDecimalMaxChars of room; returns the end of the text. Runs once per
// number of a .cube file (six million for size 127), so the usual values take the exact integer
// path instead of the general conversion, with the precision known to the compiler.
template <int P> inline char* writeFixedDecimal(char* out, float value) {
    static_assert(P >= 1 && P <= 16);
    static_assert(std::endian::native == std::endian::little, "digits are assembled little-endian");
    using namespace fixed_decimal_detail;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    std::uint64_t scaled = 0;
    if (!scaledMagnitude<P>(bits, scaled))
        return std::to_chars(out, out + kFixedDecimalMaxChars, static_cast<double>(value),
                             std::chars_format::fixed, P)
            .ptr;
    if ((bits >> 31) != 0)
        *out++ = '-';
    const std::uint64_t whole = scaled / pow10(P);
    const std::uint64_t fraction = scaled - whole * pow10(P);
    if (whole < 10)
        *out++ = static_cast<char>('0' + whole);
    else
        out = writeInteger(out, whole);
    *out++ = '.';
    // The fraction's digits, zero-padded to eight or sixteen, stored straight from the registers
    // (the last P of them): a store and a narrower reload of it would stall. Each eight-byte
    // store may run up to seven bytes past the text, which stays inside its room.
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(fraction % 100000000));
    if constexpr (P > 8) {
        const std::uint64_t high = eightDigits(static_cast<std::uint32_t>(fraction / 100000000));
        const std::uint64_t lead = high >> (8 * (16 - P));
        std::memcpy(out, &lead, 8);
        std::memcpy(out + P - 8, &low, 8);
    } else {
        const std::uint64_t lead = low >> (8 * (8 - P));
        std::memcpy(out, &lead, 8);
    }
    return out + P;
}

} // namespace zv
