// Colour components to register bytes, and the two colour packers that sit in `packColorProc`.
// The conversion works on the float's bit pattern so that it needs no floating-point unit state.
#pragma once

#include <cstdint>

// 0.0 .. 1.0 to a byte: negative values (minus zero too) and values below 1/256 give 0, values of
// 1.0 and above give 255, others the value x 256 truncated.
uint32_t __ZIRCAFloatToByte(float f);

// 0xAABBGGRR: red in bits 0-7 ... alpha in bits 24-31.
uint32_t __ZIRCAPackColorRGBA(float red, float green, float blue, float alpha);
// The same with the alpha byte 0xff; the fourth argument is ignored, so that either packer fits
// the same slot.
uint32_t __ZIRCAPackColorRGB(float red, float green, float blue, float alpha);
