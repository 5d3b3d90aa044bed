// What the texture register writers share: the send of register copies in one reservation, the
// packed colour of border colours, and the writers of the format, address and download registers
// that the application writers call.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "gl/types.h"
#include "hw/registers.h"

struct GLContextRecord;
struct TextureLevel;
struct TextureParams;
struct TextureState;

// Sends the values to their registers, two words each, with one reservation.
void __ZIRCASendRegisters(GLContextRecord* ctx,
                          std::initializer_list<std::pair<Reg, uint32_t>> registers);
// Four floats as one word, red in the low byte, each trunc(value x 255) masked to 8 bits.
uint32_t __ZIRCAPackTextureColor(const float* color);

// The newer core's share of the reload: its parameters, environment and per-unit words.
void __ZIRCAV3KXReloadTextureRegisters(GLContextRecord* ctx, TextureParams* params);
// The newer core's parameter fields of a unit (-1: the active unit), into the register copies.
void __ZIRCAV3KXTexParamBits(GLContextRecord* ctx, GLenum pname, const TextureParams* params,
                             int32_t unit);
// The newer core's format writer of a level 0, and the width words of levels 0 to top kept in
// word 1 of each level's board format, for texels of the given bytes.
void __ZIRCAV3KXWriteTextureFormat(GLContextRecord* ctx, TextureLevel* level);
void __ZIRCAV3KXComputeLevelWidthWords(TextureLevel* level0, uint32_t texelBytes, int32_t top);
// The level addresses of a texture into the active unit's address registers.
void __ZIRCAV3KXWriteMipAddresses(GLContextRecord* ctx, TextureState* state);

// Format writers of level 0 (they change the copies and send them).
void __ZIRCAK2K3WriteTextureFormat(GLContextRecord* ctx, int32_t log2Width, int32_t log2Height,
                                   int32_t border, uint32_t kind, uint32_t baseFormat,
                                   uint32_t target);
void __ZIRCAVestraneWriteTextureFormat(GLContextRecord* ctx, int32_t log2Width, int32_t log2Height,
                                       uint32_t kind, uint32_t baseFormat);
// The board-format description of level 0, kept for the bind-time upload.
void __ZIRCAK2K3DescribeBoardFormat(GLContextRecord* ctx, TextureState* state);
void __ZIRCADescribeLevelFormat(GLContextRecord* ctx, TextureState* state);
// Log2 bits per texel of a level kind on chip types 2 and 6.
uint32_t __ZIRCAK2K3TexelBitsLog2(GLContextRecord* ctx, uint32_t kind);
// The three width codes of a level width on chip types 4 and 7 (raised to 32 below 32).
uint32_t __ZIRCAVestraneWidthCodes(uint32_t width);

// Address writers.
void __ZIRCAVestraneWriteTextureAddress(GLContextRecord* ctx, uint32_t value);
void __ZIRCAWriteTextureLevelAddress(GLContextRecord* ctx, int32_t level, uint32_t value);
void __ZIRCAK2K3WriteMipAddresses(GLContextRecord* ctx, TextureState* state);
void __ZIRCAVestraneWriteIndexMode(GLContextRecord* ctx, bool indexed);

// After a whole-level load: the texture's download state, loaded level count and completeness.
void __glTallyTextureLoad(GLContextRecord* ctx, TextureState* state);
// The host buffer of a level's load in 32-bit words, with its bytes per texel or bits per index.
uint32_t __ZIRCALevelLayout(GLContextRecord* ctx, const TextureLevel* level, uint32_t* texelBytes,
                            uint32_t* bitsPerIndex);

struct TextureObject;
// The newer core's bind-time upload and list texture switch.
void __ZIRCAV3KXLoadBoundTexture(GLContextRecord* ctx, TextureObject* object, bool addressesValid);
void __ZIRCAV3KXWriteTextureLevelRegisters(GLContextRecord* ctx, TextureLevel* level,
                                           bool sendAddress);
