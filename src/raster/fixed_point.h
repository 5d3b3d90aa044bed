// Floats to the rasteriser's fixed-point words. Each conversion reads the float's bit pattern and
// shifts its significand, so that the result is the value truncated toward zero whatever the
// processor's rounding mode, and the same in every build. Values beyond the range saturate.
#pragma once

#include <bit>
#include <cstdint>

// 20 fraction bits, for |f| below 2048 (texture values of chip types 4 and 7).
int32_t __ZIRCAFloatToFixed20(float f);

// 32.32 with the lower 16 fraction bits cleared, for |f| below 2^31 (depth values): writes the
// integer word, then the fraction word, and returns the fraction word. In line: each host
// triangle sends several, and every exponent takes the one shift of the 64-bit significand, so
// that no branch depends on whether the value is above one.
inline uint32_t __ZIRCAFloatToFixed32_32(float f, uint32_t* words)
{
    const uint32_t pattern = std::bit_cast<uint32_t>(f);
    const uint32_t sign = pattern >> 31;
    const uint32_t exponent = (pattern >> 23) & 0xffu;
    if (exponent >= 158) {
        words[0] = sign ? 0x80000000u : 0x7fffffffu;
        words[1] = sign ? 0u : 0xffff0000u;
        return words[1];
    }
    // The significand with its leading one in bit 63; below 2^-16 the value truncates to 0.
    const uint64_t top = uint64_t{(pattern & 0x7fffffu) | 0x800000u} << 40;
    uint64_t v = exponent < 111 ? 0 : top >> (158 - exponent);
    // The negative value keeps its truncation toward zero: complement, then one unit of the
    // sixteen fraction bits that survive.
    if (sign)
        v = ~v + 0x10000u;
    words[0] = static_cast<uint32_t>(v >> 32);
    words[1] = static_cast<uint32_t>(v) & 0xffff0000u;
    return words[1];
}

// 22 fraction bits in a 24-bit value, sign-extended, for |f| below 2 (fog values).
int32_t __ZIRCAFloatToFixed22(float f);
