// The byte-to-float tables.
#include "driver/byte_tables.h"

constinit float ubyteToFloatTable[256] = {};
constinit float byteToFloatTable[256] = {};

// Must run before any entry point converts a byte, because both tables hold zeros until then.
void __wglBuildByteTables()
{
    for (int i = 0; i < 256; ++i) {
        ubyteToFloatTable[i] = ubyteToFloatEntry(i);
        byteToFloatTable[i] = byteToFloatEntry(i);
    }
}
