// Texture palettes: the defaults of a texture's palette, the largest palette of the chip, and the
// download of palette entries.
#pragma once

#include <cstdint>

struct GLContextRecord;

void __glInitTexturePalette(GLContextRecord* ctx, uint32_t* paletteSize, uint32_t* palette);
void __glInitMaxPaletteSize(GLContextRecord* ctx);
void __ZIRCALoadPalette(GLContextRecord* ctx, const uint32_t* entries, uint32_t first,
                        uint32_t count);
