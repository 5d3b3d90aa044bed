// The bracket around a pixel operation and the rasteriser machinery the pixel paths share.
//
// A pixel operation changes a set of rasteriser registers: their shadow words are saved before it
// and restored (and sent) after it, so that validation finds the chip as it left it. Between the
// two the register set-ups prepare writes of colour, depth or stencil pixels, and rectangle
// packets open rectangles whose pixels follow as one data run for one register.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "platform/float_convert.h"

struct GLContextRecord;
struct PixelRecord;

// The bracket: save, submit the DMA buffer and clear the run kinds; and restore.
void __ZIRCABeginPixelOperation(GLContextRecord* ctx);
void __ZIRCAEndPixelOperation(GLContextRecord* ctx);
void __ZIRCASavePixelRegisters(GLContextRecord* ctx);
void __ZIRCARestorePixelRegisters(GLContextRecord* ctx);
void __ZIRCAV3KXSavePixelRegisters(GLContextRecord* ctx);
void __ZIRCAV3KXRestorePixelRegisters(GLContextRecord* ctx);

// Register set-ups for writes of one kind, and the raster colour into the constant colour.
void __ZIRCASetupPixelWrite(GLContextRecord* ctx, const PixelRecord* record);
void __ZIRCASetupColorWrite(GLContextRecord* ctx);
void __ZIRCASetupDepthWrite(GLContextRecord* ctx);
void __ZIRCASetupStencilWrite(GLContextRecord* ctx);
void __ZIRCALoadRasterColor(GLContextRecord* ctx);

// Submits the current sub-buffer and forgets the run kinds, before a direct kernel request or a
// run of packets that must start a sub-buffer of its own.
void __ZIRCASubmitPixelWork(GLContextRecord* ctx);

// Render commands of the rectangle packet: pixels follow as a data run, with or without fog.
inline constexpr uint32_t pixelRectangleCommand = 0x1040;
inline constexpr uint32_t pixelRectangleFogCommand = 0x5040;
// The words of the rectangle packet and of a data-run header.
inline constexpr uint32_t rectanglePacketWords = 9;
constexpr uint32_t dataRunHeader(uint32_t tag, uint32_t count) { return ((count - 1) << 16) | tag; }

// The rectangle registers hold signed 16-bit window coordinates: an edge beyond them would wrap
// onto the window. Rectangles send only the part whose edges they can hold; nothing of the rest
// could land in a window.
inline constexpr int64_t rectangleEdgeLow = -32768, rectangleEdgeHigh = 32767;

// The rectangle packet into room the caller has reserved: x from startX to startX + width (a
// negative width runs leftward), rows upward from startY.
class PacketWriter;
void __ZIRCAWriteRectanglePacket(PacketWriter& out, int32_t startX, int32_t startY, int32_t width,
                                 uint32_t rows, bool fog);

// The largest run of data words one reservation may take: a row longer than this is sent as
// several rectangles, so that no reservation passes the capacity of a sub-buffer.
uint32_t __ZIRCAPixelRunLimit(GLContextRecord* ctx);

// One row of data words at (x, y): rectangle packets and data runs for the tag, cut into pieces
// that fit a sub-buffer. A leftward row (width < 0) draws its words from x - 1 down.
void __ZIRCAWritePixelRow(GLContextRecord* ctx, int32_t x, int32_t y, int32_t width, bool fog,
                          uint32_t tag, const uint32_t* words);

// The fog factor of the raster position as the fog registers take it, and its three registers
// (the factor and two zero gradients) as state or data words.
uint32_t __ZIRCARasterFogWord(GLContextRecord* ctx);
void __ZIRCAWriteRasterFog(GLContextRecord* ctx, bool asData);

// One transferred record drawn as the zoomed rectangle of image pixel (column, row).
void __ZIRCADrawZoomedPixel(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                            GLint row);
// The same without the value chips' alpha test: the block clipped to the drawable, with the fog
// of the raster position, each row cut into runs that fit a sub-buffer.
void __ZIRCADrawZoomedBlock(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                            GLint row);

// The rasteriser copy of a rectangle to (dx, dy): the direction that reads each source pixel
// before it is overwritten, the source offset (row distances halved in split-row mode), the
// set-up of the kind and the copy rectangle packet.
void __ZIRCAWriteRasteriserCopy(GLContextRecord* ctx, GLint x, GLint y, GLsizei width,
                                GLsizei height, int32_t dx, int32_t dy, int32_t halve, GLenum kind);

// The register set-ups of the kernel's blit on chip types 10, 12 and 13.
void __ZIRCAV3KXSetupColorCopy(GLContextRecord* ctx);
void __ZIRCAV3KXSetupDepthCopy(GLContextRecord* ctx);
void __ZIRCAV3KXSetupStencilCopy(GLContextRecord* ctx);

// The host and coprocessor glDrawPixels: the coprocessor reads its raster state back first,
// sends its own feedback token, draws in GL_SELECT too, sends the raster fog as data words and
// hands images it cannot zoom to its own per-pixel procedure.
void __ZIRCADrawPixelsOnRoad(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, const GLvoid* pixels, bool coprocessor);

// The GL_RETURN writer of the accumulation buffer: its register set-up, and one row of
// accumulation pixels times value at (x, y).
void __ZIRCABeginAccumReturn(GLContextRecord* ctx);
void __ZIRCAWriteAccumSpan(GLContextRecord* ctx, GLint x, GLint y, const float* row, float value,
                           GLint count);
