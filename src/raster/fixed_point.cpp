// Floats to fixed-point words by shifts of the significand.
#include "raster/fixed_point.h"

#include <bit>

namespace {

struct FloatBits {
    uint32_t sign;
    uint32_t exponent;  // biased, 0 .. 255
    uint32_t top;       // the significand with its leading one, in bits 31 .. 8
};

// The leading one is set for every exponent, zero and denormals too: the lower bounds of the
// conversions send those to zero before it could matter.
FloatBits split(float f)
{
    const uint32_t pattern = std::bit_cast<uint32_t>(f);
    return {pattern >> 31, (pattern >> 23) & 0xff, ((pattern & 0x7fffff) | 0x800000) << 8};
}

}  // namespace

int32_t __ZIRCAFloatToFixed20(float f)
{
    const FloatBits b = split(f);
    if (b.exponent < 107)
        return 0;
    if (b.exponent >= 138)
        return b.sign ? INT32_MIN : INT32_MAX;
    const uint32_t r = b.top >> (138 - b.exponent);
    return static_cast<int32_t>(b.sign ? 0u - r : r);
}

int32_t __ZIRCAFloatToFixed22(float f)
{
    const FloatBits b = split(f);
    if (b.exponent < 105)
        return 0;
    if (b.exponent >= 128)
        return b.sign ? static_cast<int32_t>(0xff800000u) : 0x007fffff;
    const uint32_t r = b.top >> (136 - b.exponent);
    return static_cast<int32_t>(b.sign ? 0u - r : r);
}
