// Window coordinates in 16.16 fixed point, as the set-ups and the sorts read them.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/float_bits.h"

// |v| x 2^Scale rounded to the nearest integer, halves to even, for products below 2^31. It is
// worked on v's bit pattern: exact, and with no conversion by the floating-point unit, which on
// the x87 must change the rounding mode for each one.
template <uint32_t Scale>
inline uint32_t roundedMagnitude(uint32_t bits)
{
    // The product with 32 fraction bits is the significand shifted left by up, exact as the
    // products stay below 2^31; one below 2^-8 (zero and the denormals among them) rounds to 0.
    constexpr int32_t integral = 150 - int32_t(Scale);
    const int32_t up = int32_t((bits >> 23) & 0xFFu) - (integral - 32);
    if (up < 0)
        return 0;
    const uint64_t significand = (bits & 0x7FFFFFu) | 0x800000u;
    const uint64_t scaled = significand << up;
    // Just under one half, and one unit more when the whole part is odd, carries into the whole
    // part exactly when the value rounds up: no branch on the fraction, nor on which way the
    // significand moves, both as likely one way as the other.
    return static_cast<uint32_t>((scaled + 0x7FFFFFFFu + ((scaled >> 32) & 1u)) >> 32);
}

// The bit pattern of 32768.0, the first magnitude a 16.16 word cannot hold: its product with
// 65536 leaves the 31 bits beside the sign.
inline constexpr uint32_t windowFixedLimitBits = std::bit_cast<uint32_t>(32768.0f);

// y x 65536 to the nearest integer (halves to even, as the processor rounds); 0 when |y| is
// 32768 or more, where the product leaves 32 bits.
inline int32_t windowToFixed(float v)
{
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    if (magnitudeBitsOf(v) >= windowFixedLimitBits)
        return 0;  // 32768.0 and above, infinities and NaN
    const uint32_t magnitude = roundedMagnitude<16>(bits);
    return static_cast<int32_t>((bits & floatSignBit) != 0 ? 0u - magnitude : magnitude);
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
