// Colour components to register bytes.
#include "raster/color_pack.h"

#include <bit>

uint32_t __ZIRCAFloatToByte(float f)
{
    const uint32_t pattern = std::bit_cast<uint32_t>(f);
    const uint32_t exponent = (pattern >> 23) & 0xff;
    if ((pattern >> 31) != 0 || exponent < 119)
        return 0;
    if (exponent >= 127)
        return 255;
    const uint32_t significand = (pattern & 0x7fffff) | 0x800000;
    return (significand << 8) >> (150 - exponent);
}

uint32_t __ZIRCAPackColorRGBA(float red, float green, float blue, float alpha)
{
    return __ZIRCAFloatToByte(red) | (__ZIRCAFloatToByte(green) << 8) |
           (__ZIRCAFloatToByte(blue) << 16) | (__ZIRCAFloatToByte(alpha) << 24);
}

uint32_t __ZIRCAPackColorRGB(float red, float green, float blue, float)
{
    return __ZIRCAFloatToByte(red) | (__ZIRCAFloatToByte(green) << 8) |
           (__ZIRCAFloatToByte(blue) << 16) | 0xff000000u;
}
