// The pixel span engine: one pixel of a packed image into a PixelRecord and back, and the pixel
// transfer of the context applied to a record. Every path that cannot hand an image to the board
// unchanged goes through it, one call chain per pixel.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// One pixel on its way through the transfer. `format` is GL_RGBA, GL_COLOR_INDEX,
// GL_STENCIL_INDEX or GL_DEPTH_COMPONENT (while a read-back fills it, the format asked for).
struct PixelRecord {
    uint32_t format;
    float red, green, blue, alpha;  // 0.0 .. 1.0 after transfer
    float depth;                    // 0.0 .. 1.0 after transfer
    int32_t index;                  // integer part of a colour index or stencil value
    int32_t indexFraction;          // its fraction in 1/65536 units
};

// The first element (component; for GL_BITMAP, bit) of pixel (x, y) of a packed image.
int64_t __glImageElementOffset(GLContextRecord* ctx, GLint x, GLint y, GLenum type, GLenum format,
                               GLsizei width, GLsizei height);

// Pixel (x, y) of a packed image into the record, and the record back into pixel (x, y).
void __glFetchPixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum type,
                    GLenum format, GLsizei width, GLsizei height, const void* image);
void __glStorePixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum type,
                    GLenum format, GLsizei width, GLsizei height, void* image);
// One element: slot 0 .. 4 names red, green, blue, alpha, depth; index formats use the index.
void __glFetchComponents(GLContextRecord* ctx, PixelRecord* record, GLenum type, GLenum format,
                         int64_t element, int32_t slot, const void* image);
void __glStoreComponents(GLContextRecord* ctx, const PixelRecord* record, GLenum type,
                         GLenum format, int64_t element, int32_t slot, void* image);

// The context's pixel transfer, in place.
void __glTransferPixel(GLContextRecord* ctx, PixelRecord* record);

// The forms on the 0 .. 255 scale for the paths that build packed colour words: the colour
// formats GL_RED .. GL_LUMINANCE_ALPHA only (a lacking alpha is 255), one element's value, and
// one element as an index.
void __glFetchColorPixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum type,
                         GLenum format, GLsizei width, GLsizei height, const void* image);
double __glFetchComponentValue(GLContextRecord* ctx, GLenum type, int64_t element,
                               const void* image);
int32_t __glFetchIndexPixel(GLContextRecord* ctx, GLenum type, int64_t element, const void* image);

// One pixel of the read buffer (kind GL_COLOR, GL_DEPTH or GL_STENCIL) at window (x, y).
void __glReadBufferPixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum kind);
