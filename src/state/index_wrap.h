// Colour indexes wrapped into the framebuffer's index range, keeping their fraction: the index
// calls, the index arrays and the lighting code all bring an index into range this way.
#pragma once

#include <cstdint>

#include "platform/win32_runtime.h"

// The low 32 bits of a whole number held exactly in a double, as two's complement.
inline uint32_t __glLowIndexBits(double whole)
{
    const double twoTo32 = 4294967296.0;
    return static_cast<uint32_t>(whole - floor(whole / twoTo32) * twoTo32);
}

// Above the mask the truncated integer part is masked, below 0 the floor is; an index that is
// not finite has no place in the range and becomes 0.
inline float __glWrapIndex(float x, uint32_t mask)
{
    if (x - x != 0.0f)
        return 0.0f;
    if (x > static_cast<float>(mask)) {
        const double whole =
            x >= 0.0f ? floor(static_cast<double>(x)) : -floor(-static_cast<double>(x));
        return static_cast<float>((x - whole) +
                                  static_cast<double>(__glLowIndexBits(whole) & mask));
    }
    if (x < 0.0f) {
        const double f = floor(static_cast<double>(x));
        return static_cast<float>((x - f) + static_cast<double>(__glLowIndexBits(f) & mask));
    }
    return x;
}
