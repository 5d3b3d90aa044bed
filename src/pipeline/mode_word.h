// The mode word: the summary of the rendering state that validation compares.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Bits of the mode word. Bits 20, 21 and 24 are one-shot requests that live in the mode word
// until their handler clears them; 22 and 23 appear only in the word of one primitive.
namespace ModeBit {
inline constexpr uint32_t Gouraud = 0x1;
inline constexpr uint32_t Fog = 0x2;
inline constexpr uint32_t TextureUnit0 = 0x4;
inline constexpr uint32_t TextureUnit1 = 0x8;
inline constexpr uint32_t DepthTest = 0x10;
inline constexpr uint32_t AlphaNeeded = 0x20;
inline constexpr uint32_t Blend = 0x40;
inline constexpr uint32_t Antialias = 0x80;
inline constexpr uint32_t AlphaTest = 0x100;
inline constexpr uint32_t Dither = 0x200;
inline constexpr uint32_t PolygonStipple = 0x400;
inline constexpr uint32_t LineStipple = 0x800;
inline constexpr uint32_t LogicOp = 0x1000;
inline constexpr uint32_t StencilTest = 0x2000;
inline constexpr uint32_t ColorUnit = 0x4000;
inline constexpr uint32_t LocalRead = 0x8000;
inline constexpr uint32_t LocalWrite = 0x10000;
inline constexpr uint32_t DestinationRead = 0x20000;
inline constexpr uint32_t ColorWrites = 0x40000;
inline constexpr uint32_t HostRaster = 0x80000;
inline constexpr uint32_t RepickRequest = 0x100000;
inline constexpr uint32_t MatrixUploadRequest = 0x200000;
inline constexpr uint32_t LineTexture = 0x400000;
inline constexpr uint32_t DepthSqueeze = 0x800000;
inline constexpr uint32_t LineWidthRequest = 0x1000000;
inline constexpr uint32_t OneShot = RepickRequest | MatrixUploadRequest | LineWidthRequest;
}  // namespace ModeBit

// Rebuilds modeWord, fastFillMode and primitiveCommandBits from the state; keeps the one-shot
// requests.
void __glComputeModeWord(GLContextRecord* ctx);

// The coprocessor's clock: the faster one while very large lists run untextured.
void __ZIRCAOrbexSwitchCoreClock(GLContextRecord* ctx);
