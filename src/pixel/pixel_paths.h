// The generic pixel paths and the pixel state defaults.
#pragma once

#include "gl/types.h"
#include <cstdint>

#include "pixel/pixel_image.h"

struct GLContextRecord;

void __glInitPixelState(GLContextRecord* ctx);
void __glUnpackBitmap(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                      GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap);
void __glCopyPixelsGeneric(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum kind);
void __glDrawPixelsGeneric(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                           GLenum type, const GLvoid* pixels);
GLsizei __glReadPixelsGeneric(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, GLvoid* pixels);

// The hardware pixel paths of the host tables.
GLsizei __ZIRCAReadPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                          GLenum format, GLenum type, GLvoid* pixels);
void __ZIRCADrawBitmap(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                       GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap);
void __ZIRCADrawPixels(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const GLvoid* pixels);
void __ZIRCACopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                       GLenum kind);
void __ZIRCAV3KXCopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum kind);
void __ZIRCADrawZoomedImage(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, const GLvoid* pixels);

// The span fetchers of zoomed RGB(A) rows: `count` packed colours 0xAABBGGRR from the source row,
// destination pixel i taking source pixel (i x step) >> 16 (step in 16.16). The first four read
// unsigned bytes, the typed ones any other type through its 0 .. 255 values, limited to a byte;
// three-component formats give alpha 255.
using ZoomSpanFetcher = void (*)(GLContextRecord* ctx, const void* row, uint32_t step,
                                 uint32_t count, uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanRGBA(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                         uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanBGRA(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                         uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanRGB(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                        uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanBGR(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                        uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanRGBATyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                              uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanBGRATyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                              uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanRGBTyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                             uint32_t* destination, GLenum type);
void __ZIRCAZoomSpanBGRTyped(GLContextRecord* ctx, const void* row, uint32_t step, uint32_t count,
                             uint32_t* destination, GLenum type);

// The private read-back format: each pixel's framebuffer word itself, with GL_UNSIGNED_INT only.
inline constexpr GLenum privateReadbackFormat = 0xA1A100;

// A bitmap's size, origin and raster move, as glBitmap gives them and compiled bitmaps keep them.
struct BitmapHeader {
    GLsizei width, height;
    GLfloat xOrigin, yOrigin, xMove, yMove;
};
static_assert(sizeof(BitmapHeader) == 24);
// A header from the context allocator; null when memory ran out.
BitmapHeader* __glMakeBitmapHeader(GLContextRecord* ctx, GLsizei width, GLsizei height,
                                   GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove, GLfloat yMove);

// The argument checks of glDrawPixels and glReadPixels; false after recording the error.
bool __glCheckDrawPixelsArgs(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                             GLenum type);
bool __glCheckReadPixelsArgs(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                             GLenum type);
// The scratch images grow to hold that many bytes and never shrink; false (GL_OUT_OF_MEMORY
// recorded, the scratch gone) when memory ran out.
bool __glGrowPixelScratch(GLContextRecord* ctx, int64_t bytes);
bool __glGrowReadScratch(GLContextRecord* ctx, int64_t bytes);

// Windows NT: plain RGBA or BGRA byte reads straight into the client's memory; true when done.
bool __ZIRCAReadPixelsDirect(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, GLvoid* pixels);
// The mask words of a bitmap: one stream of bits, least significant first, rows unpadded. The
// destination holds ceil(width x height / 32) + 1 words.
void __glPackBitmapBits(uint32_t* destination, const GLubyte* image, GLsizei width, GLsizei height);

struct PixelRecord;
using ZoomedPixelDraw = void (*)(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                                 GLint row);
// The per-pixel copy: reads the whole source block, then transfers each pixel the read reached
// and draws it at its column and row. The write is set up for the given record, or for the first
// pixel read when that is null (nothing is drawn when nothing was read).
void __glCopyPixelRecords(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                          GLenum kind, const PixelRecord* setup, ZoomedPixelDraw draw);
