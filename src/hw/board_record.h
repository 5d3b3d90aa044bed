// The board record: the kernel display driver's description of the board, the 144-byte reply of
// the board query. Its layout is the kernel driver's, so it is asserted here; the driver keeps one
// process-wide copy and every context points at it.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of boardFlags as the driver reads them.
namespace BoardFlag {
inline constexpr uint32_t NoColorFastClear = 0x01;
inline constexpr uint32_t KernelCopiesPixels = 0x02;
inline constexpr uint32_t LocalBufferWidthValid = 0x04;  // clear: the driver assumes 32 bits
inline constexpr uint32_t SetupEngine = 0x08;
inline constexpr uint32_t RegisterAdjust = 0x10;  // register adjustment, split stipple
inline constexpr uint32_t Coprocessor = 0x20;
inline constexpr uint32_t DrawableCode = 0x40;  // bind with a drawable code
inline constexpr uint32_t Option80 = 0x80;
inline constexpr uint32_t Option100 = 0x100;
inline constexpr uint32_t Option400 = 0x400;
inline constexpr uint32_t HostTextures = 0x800;
inline constexpr uint32_t Option1000 = 0x1000;
inline constexpr uint32_t Option2000 = 0x2000;
}  // namespace BoardFlag

struct BoardRecord {
    uint32_t pciVendorId;         // 0
    uint32_t pciDeviceId;         // 4
    uint32_t fastClearWord;       // 8: read by the colour fast clear of chip type 1
    uint32_t subsystemVendorId;   // 12
    uint32_t subsystemDeviceId;   // 16
    uint32_t opaque5[4];          // 20
    uint32_t capsWord;            // 36: copied into the context at creation
    uint32_t localBufferBits;     // 40: width of the depth/stencil word: 16, 24, 32 or 48
    uint32_t colorBitsPerPixel;   // 44
    uint32_t framebufferWord12;   // 48
    uint32_t framebufferWord13;   // 52
    uint32_t frameBufferWidth;    // 56: in pixels
    uint32_t opaque15;            // 60
    uint32_t boardFlags;          // 64: BoardFlag bits
    uint32_t opaque17;            // 68
    uint32_t stippleSplitWord;    // 72: the chip type 2 polygon stipple split
    uint32_t textureSizeLog2;     // 76: log2 of the largest texture side, 0 for 2048
    uint32_t opaque20;            // 80
    uint32_t textureMemoryWords;  // 84: in 32-bit words
    uint32_t textureImageWords;   // 88: a quarter of the largest texture image in bytes
    uint32_t optionWord;          // 92: copied into the context by the option reader
    uint32_t opaque24[12];        // 96
};

static_assert(sizeof(BoardRecord) == 144);
static_assert(offsetof(BoardRecord, pciDeviceId) == 4);
static_assert(offsetof(BoardRecord, subsystemDeviceId) == 16);
static_assert(offsetof(BoardRecord, capsWord) == 36);
static_assert(offsetof(BoardRecord, localBufferBits) == 40);
static_assert(offsetof(BoardRecord, frameBufferWidth) == 56);
static_assert(offsetof(BoardRecord, boardFlags) == 64);
static_assert(offsetof(BoardRecord, stippleSplitWord) == 72);
static_assert(offsetof(BoardRecord, textureMemoryWords) == 84);
static_assert(offsetof(BoardRecord, optionWord) == 92);
