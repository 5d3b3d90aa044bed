// Window coordinates in 16.16 fixed point, as the set-ups and the sorts read them.
#pragma once

#include <bit>
#include <cstdint>

// |v| x 2^Scale rounded to the nearest integer, halves to even, for products below 2^31. It is
// worked on v's bit pattern: exact, and with no conversion by the floating-point unit, which on
// the x87 must change the rounding mode for each one.
template <uint32_t Scale>
inline uint32_t roundedMagnitude(uint32_t bits)
{
    // |v| x 2^Scale is the significand times 2^(exponent - integral).
    constexpr uint32_t integral = 150 - Scale;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    if (exponent == 0)
        return 0;  // zero or a denormal, far below one half
    const uint32_t significand = (bits & 0x7FFFFFu) | 0x800000u;
    if (exponent >= integral)
        return significand << (exponent - integral);
    const uint32_t shift = integral - exponent;
    if (shift > 24)
        return 0;  // below one half
    const uint32_t whole = significand >> shift;
    const uint32_t rest = significand & ((1u << shift) - 1);
    const uint32_t half = 1u << (shift - 1);
    return rest > half || (rest == half && (whole & 1u) != 0) ? whole + 1 : whole;
}

// y x 65536 to the nearest integer (halves to even, as the processor rounds); 0 when |y| is
// 32768 or more, where the product leaves 32 bits.
inline int32_t windowToFixed(float v)
{
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    if ((bits & 0x7FFFFFFFu) >= 0x47000000u)
        return 0;  // 32768.0 and above, infinities and NaN
    const uint32_t magnitude = roundedMagnitude<16>(bits);
    return static_cast<int32_t>((bits & 0x80000000u) != 0 ? 0u - magnitude : magnitude);
}

// The quick form for 0 <= v < 2048: the mantissa of v + 2048 holds v with 12 fraction bits.
// Outside that range the sum has another exponent, so the exact rule above takes over.
inline int32_t windowToFixedQuick(float v)
{
    const float sum = v + 2048.0f;
    if (sum >= 2048.0f && sum < 4096.0f) {
        return static_cast<int32_t>((std::bit_cast<uint32_t>(sum) & 0x7FFFFFu) << 4);
    }
    return windowToFixed(v);
}
