// The byte-to-float tables, computed in double precision and rounded once to float.
#include "driver/byte_tables.h"

#include <cstdint>

constinit float ubyteToFloatTable[256] = {};
constinit float byteToFloatTable[256] = {};

void __wglBuildByteTables()
{
    constexpr double oneOver255 = 1.0 / 255.0;
    for (int i = 0; i < 256; ++i) {
        double asSigned = static_cast<int8_t>(static_cast<uint8_t>(i));
        ubyteToFloatTable[i] = static_cast<float>(i * oneOver255);
        byteToFloatTable[i] = static_cast<float>((2.0 * asSigned + 1.0) * oneOver255);
    }
}
