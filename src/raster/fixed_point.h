// Floats to the rasteriser's fixed-point words. Each conversion reads the float's bit pattern and
// shifts its significand, so that the result is the value truncated toward zero whatever the
// processor's rounding mode, and the same in every build. Values beyond the range saturate.
#pragma once

#include <cstdint>

// 20 fraction bits, for |f| below 2048 (texture values of chip types 4 and 7).
int32_t __ZIRCAFloatToFixed20(float f);

// 32.32 with the lower 16 fraction bits cleared, for |f| below 2^31 (depth values): writes the
// integer word, then the fraction word, and returns the fraction word.
uint32_t __ZIRCAFloatToFixed32_32(float f, uint32_t* words);

// 22 fraction bits in a 24-bit value, sign-extended, for |f| below 2 (fog values).
int32_t __ZIRCAFloatToFixed22(float f);
