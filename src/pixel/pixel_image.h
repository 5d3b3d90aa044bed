// Images in the driver's own layout, and the copies between it and the application's memory.
//
// A packed image holds its rows one after another from the bottom row up, with no gaps: a row is
// width x components elements of the type's size in the machine's byte order, or for GL_BITMAP
// ceil(width x components / 8) bytes with the first pixel in bit 7 of the first byte and zero bits
// after the last pixel. The pixel store modes apply only to the client's side of a copy.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// Components per pixel: 3 for GL_RGB and GL_BGR_EXT, 4 for GL_RGBA and GL_BGRA_EXT, 2 for
// GL_LUMINANCE_ALPHA, 1 for every other value.
int32_t __glFormatComponents(GLenum format);
// Bytes per component: 1, 2, 4, or 0.125 for GL_BITMAP; 4 for every unknown type.
float __glTypeElementSize(GLenum type);

// Bytes of a packed image, exact in 64 bits; 0 when a side is not above 0, INT64_MAX when the
// size does not fit.
int64_t __glImageSize(GLsizei width, GLsizei height, GLenum format, GLenum type);
// Bytes of one packed row, exact in 64 bits.
int64_t __glPackedRowBytes(GLsizei width, GLenum format, GLenum type);

// A block for an image of that many bytes: null for 0 bytes, and null after GL_OUT_OF_MEMORY when
// the heap refuses or the size cannot be had at all.
void* __glAllocImage(GLContextRecord* ctx, int64_t bytes);

// Client image -> packed image through the unpack store modes. The destination holds
// __glImageSize bytes; an empty image copies nothing.
void __glUnpackImage(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const GLvoid* source, GLvoid* destination);
// Packed image -> client image through the pack store modes. In a bitmap only the image's own
// bits of each client byte change.
void __glPackImage(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const GLvoid* source, GLvoid* destination);
