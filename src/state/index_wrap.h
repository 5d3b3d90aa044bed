// Colour indexes wrapped into the framebuffer's index range, keeping their fraction: the index
// calls, the index arrays and the lighting code all bring an index into range this way.
#pragma once

#include <cstdint>

#include "platform/float_convert.h"
#include "platform/win32_runtime.h"

// The low 32 bits of a whole number held exactly in a double, as two's complement.
inline uint32_t __glLowIndexBits(double whole)
{
    const double twoTo32 = 4294967296.0;
    return saturateToUint32(whole - floor(whole / twoTo32) * twoTo32);
}

// Above the mask the truncated integer part is masked, below 0 the floor is; an index that is
// not finite has no place in the range and becomes 0. The sum is formed in double and rounded
// once to the index's own type: a float for the index calls and arrays, a double for the
// lighting code, which keeps its wide intermediate.
template <typename Index>
inline Index __glWrapIndexOf(Index x, uint32_t mask)
{
    if (x - x != Index(0))
        return Index(0);
    if (x > static_cast<Index>(mask)) {
        const double whole =
            x >= Index(0) ? floor(static_cast<double>(x)) : -floor(-static_cast<double>(x));
        return static_cast<Index>((x - whole) +
                                  static_cast<double>(__glLowIndexBits(whole) & mask));
    }
    if (x < Index(0)) {
        const double f = floor(static_cast<double>(x));
        return static_cast<Index>((x - f) + static_cast<double>(__glLowIndexBits(f) & mask));
    }
    return x;
}

inline float __glWrapIndex(float x, uint32_t mask) { return __glWrapIndexOf(x, mask); }
