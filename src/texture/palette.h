// Texture palettes: the defaults of a texture's palette, the largest palette of the chip, and the
// download of palette entries.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct PixelRecord;

void __glInitTexturePalette(GLContextRecord* ctx, uint32_t* paletteSize, uint32_t* palette);
void __glInitMaxPaletteSize(GLContextRecord* ctx);
void __ZIRCALoadPalette(GLContextRecord* ctx, const uint32_t* entries, uint32_t first,
                        uint32_t count);
// The register-152/153 download of chip types 6, 7 and the newer core.
void __ZIRCALoadPaletteIndexed(GLContextRecord* ctx, const uint32_t* entries, uint32_t first,
                               uint32_t count);
// The largest palette width of the chip that the last context was created for.
uint32_t __glGetMaxPaletteSize();
// Applies the pixel transfer to the record and packs it as an entry: red in bits 0-7 up to alpha
// in bits 24-31; GL_RGB packing gives alpha 255.
void __glPackPaletteEntry(GLContextRecord* ctx, GLenum packing, uint32_t* entry,
                          PixelRecord* record);
