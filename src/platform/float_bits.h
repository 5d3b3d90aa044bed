// Exact tests of floats by their bit patterns: zero is +0 or -0 and one is exactly +1.0, whatever
// the processor's comparisons would make of them, so that both builds take the same branches.
#pragma once

#include <bit>
#include <cstdint>

// The bits of a float without its sign, and the bits of +1.0.
inline constexpr uint32_t floatMagnitudeMask = 0x7FFFFFFFu;
inline constexpr uint32_t floatOneBits = 0x3F800000u;

constexpr bool isZeroBits(float v)
{
    return (std::bit_cast<uint32_t>(v) & floatMagnitudeMask) == 0;
}
constexpr bool isOneBits(float v) { return std::bit_cast<uint32_t>(v) == floatOneBits; }
