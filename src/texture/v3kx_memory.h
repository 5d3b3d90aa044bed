// Texture memory of the newer core: sizing and placing levels in kernel texture memory or in
// host pages, the page service requests, the page-range register and the sub-image update of
// resident pages.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct TextureLevel;
struct TexturePageSlot;
struct TextureState;

// The loaded state of a kernel level load's reply: 1 loaded, 2 deferred (-210), else 0.
uint32_t __ZIRCATextureLoadResult(int32_t reply);
// The page count of the level's parity chain; offsets (one per level number) and the total bytes
// go out.
uint32_t __ZIRCAV3KXMipChainPages(GLContextRecord* ctx, const TextureLevel* level,
                                  uint32_t* offsets, uint32_t* totalBytes);
void* __ZIRCAAllocHostPages(GLContextRecord* ctx, TexturePageSlot* slot, uint32_t pages);
void __ZIRCAFreeHostPages(GLContextRecord* ctx, TexturePageSlot* slot);
// The page-range shadow word from the slot of that parity and the mode, and its packet.
void __ZIRCAWritePageRegisters(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                               uint32_t mode);
void __ZIRCALockTexturePages(GLContextRecord* ctx, TexturePageSlot* slot);
// A sub-image into locked pages through the command stream: plain layout, patched layouts.
void __ZIRCAV3KXSendTexels(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                           TextureLevel* level);
void __ZIRCAV3KXSendTexelsAt(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                             TextureLevel* level);
// The page range of a sub-image written in unlocked pages: plain layout, patched layouts.
void __ZIRCAWriteSubImagePageRegisters(GLContextRecord* ctx, TextureState* state, uint32_t parity,
                                       TextureLevel* level);
void __ZIRCAWriteSubImagePageRegistersAlt(GLContextRecord* ctx, TextureState* state,
                                          uint32_t parity, TextureLevel* level);
// Releases one slot; true when it held no pages or its unmap was done.
bool __ZIRCAFreeTexturePageSlot(GLContextRecord* ctx, TexturePageSlot* slot);

// The register writers of the newer core that the load drives: the object's level words, the
// active unit's level address register, and the colour-index mode.
void __ZIRCAV3KXDescribeLevels(GLContextRecord* ctx, TextureState* state);
void __ZIRCAWriteUnitLevelAddress(GLContextRecord* ctx, int32_t level, uint32_t value);
void __ZIRCAV3KXWriteIndexMode(GLContextRecord* ctx, uint32_t paletted);
