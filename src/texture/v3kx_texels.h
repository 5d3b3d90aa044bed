// Board texels of the newer core (chip types 10, 12 and 13): the texel converter that the older
// chips share, and the layouts the chip reads levels in. A layout puts the texel of column x and
// row y (the border counted as column and row 0) of a level of layout width lw at an index, in
// texels, from the start of the level.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct TextureLevel;

// Rows of lw texels.
struct PlainLayout {
    static constexpr uint32_t index(uint32_t x, uint32_t y, uint32_t lw) { return y * lw + x; }
};
// Each pair of rows is a band of 2 x 2 patches; a patch holds (x, y), (x + 1, y), (x, y + 1),
// (x + 1, y + 1) in that order.
struct PatchLayout {
    static constexpr uint32_t index(uint32_t x, uint32_t y, uint32_t lw)
    {
        return (y & ~1u) * lw + 2 * (y & 1u) + (x & 1u) + 2 * (x & ~1u);
    }
};
// 32 x 32 tiles of 16 x 16 patches in row order; the tiles of a row of tiles follow each other.
struct TileLayout {
    static constexpr uint32_t index(uint32_t x, uint32_t y, uint32_t lw)
    {
        return (y & ~31u) * lw + 32 * (y & 30u) + 2 * (y & 1u) + (x & 1u) + 2 * (x & 30u) +
               32 * (x & ~31u);
    }
};
static_assert(TileLayout::index(1, 1, 64) == 3 && TileLayout::index(2, 0, 64) == 4);
static_assert(TileLayout::index(0, 2, 64) == 64 && TileLayout::index(32, 0, 64) == 1024);

// Copies a width x height block of converted texels (rows of exactly width texels) to (x0, y0) of
// a level of lw x lh texels in the layout; a block that does not fit writes nothing. T is the
// texel (1, 2 or 4 bytes).
template <typename Layout, typename T>
void __ZIRCAV3KXCopyLayout(const void* source, uint32_t width, uint32_t height, void* destination,
                           uint32_t lw, uint32_t lh, uint32_t x0, uint32_t y0);

// width x rows pixels of the source (in format and type) into texels of the given components
// and texel bytes at target. imageComponents is the caller's count for the image format; copy
// asks for a plain copy even when no conversion is needed. levelBaseFormat, when GL_ALPHA, makes
// a one-component level take alpha from every source format that has it.
void __ZIRCAConvertTexels(GLContextRecord* ctx, GLsizei width, GLsizei rows, uint32_t components,
                          GLenum type, GLenum format, const void* source, void* target,
                          uint32_t texelBytes, uint8_t identity, uint32_t imageComponents,
                          bool copy, uint32_t levelBaseFormat = 0);
// A converted sub-image rectangle into a level of the plain layout.
void __ZIRCACopyLevelPlain(GLContextRecord* ctx, const TextureLevel* level, const void* source,
                           void* destination);
