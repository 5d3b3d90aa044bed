// Reading the framebuffer back through the kernel driver: rows of the read buffer (kind GL_COLOR,
// GL_DEPTH or GL_STENCIL) as pixel records or as RGBA floats.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct PixelRecord;

void __ZIRCAReadSpan(GLContextRecord* ctx, PixelRecord* records, GLint x, GLint y, GLenum kind,
                     GLsizei count);
void __ZIRCAReadSpanRGBA(GLContextRecord* ctx, GLfloat* rgba, GLint x, GLint y, GLenum kind,
                         GLsizei count);

// The glReadPixels hook of every board: the rows read, from the bottom.
GLsizei __ZIRCAReadPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                          GLenum format, GLenum type, GLvoid* pixels);
// The scale of each channel that makes its largest framebuffer value 1.0.
void __ZIRCAGetReadScales(GLContextRecord* ctx, float* red, float* green, float* blue,
                          float* alpha);
// One framebuffer word into a record of the format asked for (which the record keeps).
void __ZIRCAUnpackReadbackWord(GLContextRecord* ctx, uint32_t word, PixelRecord* record,
                               GLenum format, const float scales[4]);
// Rows of framebuffer words (width - skip words each) into the packed destination of the given
// width and height, from row *rowCounter on, which advances by one per row.
void __ZIRCAConvertReadback(GLContextRecord* ctx, uint32_t rows, uint32_t* rowCounter,
                            const uint32_t* source, GLsizei width, GLsizei skip,
                            const float scales[4], bool fast, void* destination, GLenum type,
                            GLenum format, GLsizei height);

// The accumulation buffer's reads of the draw buffer: the preparation, and one row of `count`
// pixels at (x, y) into the accumulation row (colour x value, added unless `load`).
void __ZIRCABeginAccumRead(GLContextRecord* ctx);
void __ZIRCAReadAccumSpan(GLContextRecord* ctx, GLint x, GLint y, float* row, GLint count,
                          float value, bool load);
