// Exact tests of floats by their bit patterns: zero is +0 or -0 and one is exactly +1.0, whatever
// the processor's comparisons would make of them, so that both builds take the same branches.
#pragma once

#include <bit>
#include <cstdint>

// The sign bit of a float, the bits without it, and the bits of +1.0.
inline constexpr uint32_t floatSignBit = 0x80000000u;
inline constexpr uint32_t floatMagnitudeMask = 0x7FFFFFFFu;
inline constexpr uint32_t floatOneBits = 0x3F800000u;

// |v| as a bit pattern. Patterns of non-negative floats order as their values do, so one
// integer compare tests a magnitude against a bound, NaN and the infinities falling above
// every finite bound.
constexpr uint32_t magnitudeBitsOf(float v)
{
    return std::bit_cast<uint32_t>(v) & floatMagnitudeMask;
}

constexpr bool isZeroBits(float v) { return magnitudeBitsOf(v) == 0; }
constexpr bool isOneBits(float v) { return std::bit_cast<uint32_t>(v) == floatOneBits; }
