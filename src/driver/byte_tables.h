// Byte-to-float tables built at process attach, so that colour and normal entry points convert
// bytes without a division: ubyteToFloatTable[c] = c / 255 and byteToFloatTable[c] = (2s + 1) / 255
// where s is c read as a signed byte (so entry 128 is -1.0 and entry 127 is 1.0).
#pragma once

extern float ubyteToFloatTable[256];
extern float byteToFloatTable[256];

void __wglBuildByteTables();
