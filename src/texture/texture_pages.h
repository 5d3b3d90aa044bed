// Host pages that hold texels on boards whose textures live in host memory.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct TexturePageSlot;
struct TextureState;

void __ZIRCAClearTexturePageSlot(TexturePageSlot* slot);
// Releases both page slots of a texture that no display list owns.
void __ZIRCAFreeTexturePages(GLContextRecord* ctx, TextureState* state);
// Fetches the page-service facts once per process.
void __ZIRCAQueryTexturePageInfo(GLContextRecord* ctx);
// Those four words: the aperture's base address, non-zero when the kernel offers the aperture,
// unused, and non-zero when host pages come from the heap on Windows NT.
const uint32_t* __glTexturePageInfo();
