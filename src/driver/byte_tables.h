// Byte-to-float tables built at process attach, so that colour and normal entry points convert
// bytes without a division: ubyteToFloatTable[c] = c / 255 and byteToFloatTable[c] = (2s + 1) / 255
// where s is c read as a signed byte (so entry 128 is -1.0 and entry 127 is 1.0). Both are
// computed in double precision with the double 1/255 and rounded once to float.
#pragma once

#include <cstdint>

extern float ubyteToFloatTable[256];
extern float byteToFloatTable[256];

constexpr double oneOver255 = 1.0 / 255.0;

constexpr float ubyteToFloatEntry(int i) { return static_cast<float>(i * oneOver255); }

constexpr float byteToFloatEntry(int i)
{
    const double asSigned = static_cast<int8_t>(static_cast<uint8_t>(i));
    return static_cast<float>((2.0 * asSigned + 1.0) * oneOver255);
}

void __wglBuildByteTables();
