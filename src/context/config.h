// Context fields of per-context options, chip type and the GL strings.
//
// The option reader fills the board-derived words at every creation; the first make-current
// builds the four strings once, so a context keeps the strings of its own first make-current.
#pragma once

#include <cstdint>

// Chip types as the per-chip code tests them (the context keeps its own in its life fields).
enum ChipType : int32_t {
    ChipK1 = 1,
    ChipK2 = 2,
    ChipVestrane = 4,
    ChipK3 = 6,
    ChipVestrane2 = 7,
    ChipV3KX = 10,  // VESTRANE3 or K4: one core
    ChipVestrane4 = 12,
    ChipK5 = 13,
};

// The chip types of the newer rasteriser core share registers and packet forms.
constexpr bool isV3KXCore(int32_t chipType)
{
    return chipType == ChipV3KX || chipType == ChipVestrane4 || chipType == ChipK5;
}

constexpr uint32_t glStringBytes = 1000;

// The private texture name of chip type 7's antialiased-line texture.
inline constexpr uint32_t lineTexturePrivateName = 0xF0F0FDFD;

struct ContextConfig {
    // Board words and flags copied per context by the option reader.
    uint32_t boardRegisterBits;        // board word 23
    uint32_t alignedFrameBufferWidth;  // newer core: framebuffer width, rounded by board option
    uint8_t hostTextureMemory;         // board flag 0x800: textures live in host memory
    uint8_t boardFlag2000;             // board flag 0x2000: a byte of the register set-up

    // The internal antialiased-line texture of chip type 7.
    uint32_t lineTextureName;
    float lineCoverageScaleS;
    float lineCoverageScaleT;

    // The strings that glGetString returns, zero-terminated.
    char vendorString[glStringBytes];
    char rendererString[glStringBytes];
    char versionString[glStringBytes];
    char extensionsString[glStringBytes];
    // The window title that glGetString compares, at most 80 characters.
    char getStringTitle[81];
};
