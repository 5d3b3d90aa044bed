// The view-volume clip codes of the batch transforms, tested on the bit patterns of the divided
// window offsets against the viewport's half sizes. Shared by the plain, 3DNow! and SSE forms so
// that they cannot disagree.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/float_bits.h"

namespace ClipBit {
inline constexpr uint32_t Left = 0x01;
inline constexpr uint32_t Right = 0x02;
inline constexpr uint32_t Bottom = 0x04;
inline constexpr uint32_t Top = 0x08;
inline constexpr uint32_t Near = 0x10;
inline constexpr uint32_t Far = 0x20;
}  // namespace ClipBit

// The result word of a transform that had no record to transform.
inline constexpr uint32_t noRecordsClipWord = 0xFFFF0000u;

// The z test ignores the two lowest bits, which absorbs rounding at the near and far planes.
inline constexpr uint32_t zTestMask = 0x7FFFFFFCu;

// The viewport's x and y scales and the composite's z scale as bit patterns.
struct ClipBounds {
    uint32_t xs;
    uint32_t ys;
    uint32_t zs;  // two low bits already clear
};

inline ClipBounds clipBoundsOf(float xScale, float yScale, float zScale)
{
    return {std::bit_cast<uint32_t>(xScale), std::bit_cast<uint32_t>(yScale),
            std::bit_cast<uint32_t>(zScale) & ~3u};
}

// The code of one divided vertex; invW is the reciprocal of its clip w.
inline uint32_t clipCodeOf(uint32_t x, uint32_t y, uint32_t z, uint32_t invW, const ClipBounds& b)
{
    const uint32_t ax = x & floatMagnitudeMask;
    const uint32_t ay = y & floatMagnitudeMask;
    const uint32_t az = z & zTestMask;
    const bool xNeg = (x & floatSignBit) != 0;
    const bool yNeg = (y & floatSignBit) != 0;
    const bool zsNeg = (b.zs & floatSignBit) != 0;
    const uint32_t azs = b.zs & zTestMask;
    // Near and far as seen through the sign of the z scale (glDepthRange (1, 0) swaps them).
    const uint32_t zLow = zsNeg ? ClipBit::Far : ClipBit::Near;
    const uint32_t zHigh = zsNeg ? ClipBit::Near : ClipBit::Far;
    uint32_t code = 0;
    if (static_cast<int32_t>(invW) > 0) {
        if (ax > b.xs)
            code |= xNeg ? ClipBit::Left : ClipBit::Right;
        if (ay > b.ys)
            code |= yNeg ? ClipBit::Bottom : ClipBit::Top;
        if (az > azs)
            code |= (z & floatSignBit) != 0 ? zLow : zHigh;
        return code;
    }
    // Behind the eye the divided values are mirrored, so the tests invert.
    const bool xIn = ax < b.xs;
    const bool yIn = ay < b.ys;
    const bool zIn = az < azs;
    if (!xNeg) {
        code |= ClipBit::Left | (xIn ? ClipBit::Right : 0);
    } else {
        code |= ClipBit::Right | (xIn ? ClipBit::Left : 0);
    }
    if (!yNeg) {
        code |= ClipBit::Bottom | (yIn ? ClipBit::Top : 0);
    } else {
        code |= ClipBit::Top | (yIn ? ClipBit::Bottom : 0);
    }
    if (static_cast<int32_t>(z) > 0) {
        code |= zLow | (zIn ? zHigh : 0);
    } else {
        code |= zHigh | (zIn ? zLow : 0);
    }
    return code;
}

// A clip w of zero: the code comes from the signs of the undivided coordinates alone.
inline uint32_t degenerateClipCode(uint32_t x, uint32_t y, uint32_t z, uint32_t zScale)
{
    const bool zsNeg = (zScale & floatSignBit) != 0;
    uint32_t code = 0;
    if ((x & floatMagnitudeMask) != 0)
        code |= (x & floatSignBit) != 0 ? ClipBit::Left : ClipBit::Right;
    if ((y & floatMagnitudeMask) != 0)
        code |= (y & floatSignBit) != 0 ? ClipBit::Bottom : ClipBit::Top;
    if ((z & floatMagnitudeMask) != 0) {
        const bool zNeg = (z & floatSignBit) != 0;
        code |= zNeg != zsNeg ? ClipBit::Near : ClipBit::Far;
    }
    return code;
}
