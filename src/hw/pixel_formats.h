// Framebuffer pixel formats: the colour format code of the chip, the packing of a colour into a
// framebuffer pixel word, and the procedures that read framebuffer words back into bytes.
#pragma once

#include <cstdint>

#include "context/procs.h"
#include "hw/registers.h"

struct GLContextRecord;

// Colour format codes of the newer core (colour format register bits 2-5).
namespace V3KXFormat {
constexpr uint32_t rgba8888 = 0, rgba4444 = 1, rgba1555 = 2, rgb565 = 3, rgb332 = 4, index = 15;
}

// What the choice of an older chip's colour format code looks at.
struct OlderFormatQuery {
    int32_t chip;
    bool colorIndexMode;
    uint32_t colorBits, redBits, greenBits, blueBits;
    bool doubleBuffered;
    uint32_t registerAccessMode;
    uint32_t boardPixelBits;  // the board's framebuffer pixel size
};

struct FormatCode {
    uint32_t code;
    bool rgb565;  // colour format register bit 16 of the older chips
};

FormatCode olderColorFormatCode(const OlderFormatQuery& query);
// The newer core's code from the channel sizes; a format matching none keeps 0.
uint32_t v3kxColorFormatCode(bool colorIndexMode, uint32_t redBits, uint32_t greenBits,
                             uint32_t blueBits);

struct PixelWordPair {
    uint32_t pixel;   // the framebuffer pixel word
    uint32_t second;  // the companion word handed to the kernel's fast colour clear
};

// A colour word 0xAABBGGRR to the framebuffer's pixel words, by the colour format register.
PixelWordPair packColorWord(int32_t chip, uint32_t colorFormatWord, bool colorIndexMode,
                            uint32_t colorWord);
uint64_t __ZIRCAPackColorWord(GLContextRecord* ctx, uint32_t colorWord);

UnpackedPixel __ZIRCAUnpackPixel8888(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel888(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel4444(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel444(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel555(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel1555(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel565(uint32_t word);
UnpackedPixel __ZIRCAUnpackPixel332(uint32_t word);

void __ZIRCAConvertSpan8888ToRGBA(uint8_t* destination, const uint32_t* source, uint32_t count,
                                  uint32_t bgr);
// The 8-8-8-8 span of a pixel format without alpha bits: alpha 255.
void __ZIRCAConvertSpan8888OpaqueToRGBA(uint8_t* destination, const uint32_t* source,
                                        uint32_t count, uint32_t bgr);
void __ZIRCAConvertSpan4444ToRGBA(uint8_t* destination, const uint32_t* source, uint32_t count,
                                  uint32_t bgr);
void __ZIRCAConvertSpan555ToRGBA(uint8_t* destination, const uint32_t* source, uint32_t count,
                                 uint32_t bgr);
void __ZIRCAConvertSpan1555ToRGBA(uint8_t* destination, const uint32_t* source, uint32_t count,
                                  uint32_t bgr);
void __ZIRCAConvertSpan565ToRGBA(uint8_t* destination, const uint32_t* source, uint32_t count,
                                 uint32_t bgr);
void __ZIRCAConvertSpan332ToRGBA(uint8_t* destination, const uint32_t* source, uint32_t count,
                                 uint32_t bgr);
void __ZIRCAConvertSpan888ToRGB(uint8_t* destination, const uint32_t* source, uint32_t count,
                                uint32_t bgr);
void __ZIRCAConvertSpan444ToRGB(uint8_t* destination, const uint32_t* source, uint32_t count,
                                uint32_t bgr);
void __ZIRCAConvertSpan555ToRGB(uint8_t* destination, const uint32_t* source, uint32_t count,
                                uint32_t bgr);
void __ZIRCAConvertSpan565ToRGB(uint8_t* destination, const uint32_t* source, uint32_t count,
                                uint32_t bgr);
void __ZIRCAConvertSpan332ToRGB(uint8_t* destination, const uint32_t* source, uint32_t count,
                                uint32_t bgr);

// Index x 255 truncated (saturating), its low byte in all four bytes.
uint32_t __ZIRCAPackIndex8(float index);
uint32_t __ZIRCAUnpackIndexLow8(uint32_t word);
uint32_t __ZIRCAUnpackIndexHigh8(uint32_t word);

// The read-back procedures of one pixel layout.
struct PixelFormatProcs {
    UnpackPixelProc unpackPixel;
    ConvertSpanProc spanToRGBA;
    ConvertSpanProc spanToRGB;
};

// The procedures for a colour format register word. Older chips read codes and bit 16; the
// newer core reads its own codes.
PixelFormatProcs pixelFormatProcsFor(int32_t chip, uint32_t colorFormatWord, bool hasAlphaBits);

// The colour format register after the choice of procedures: bits 6-9 cleared, bit 10 set except
// for 3-3-2, bit 1 the dither enable, bit 0 set.
uint32_t finishColorFormatWord(uint32_t colorFormatWord, bool threeThreeTwo, bool dither);

// Chooses the code on the older chips and installs the procedures of the context's format.
void __ZIRCAInstallPixelFormatProcs(GLContextRecord* ctx);
