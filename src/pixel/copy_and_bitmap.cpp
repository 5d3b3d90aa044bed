// The hardware copy and bitmap of boards where the host drives the rasteriser. The copy moves
// framebuffer contents within the chip, by a kernel request where the board offers one, else by a
// rectangle that the rasteriser fills from a source at a fixed offset; a bitmap is a rectangle
// whose pixels come from a run of mask words.
#include <algorithm>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/feedback.h"

namespace {

constexpr uint32_t copyCommand = 64;
// 16448 is 64 + 16384, so the fog command differs from the plain one by the single bit 0x4000.
constexpr uint32_t bitmapCommand = 64 | 0x800, bitmapFogCommand = 16448 | 0x800;
constexpr uint32_t boardFlagKernelCopy = 0x2;

// Window columns left to right and rows bottom to top (ends excluded), and where they start in
// the bitmap.
struct BitmapPart {
    // The edges are 64 bits wide because a start position plus a width can pass the 32-bit range
    // before it is clipped.
    int64_t left, right, bottom, top;
    int64_t firstColumn, firstRow;
};

// Clips to the edges the rectangle registers hold and notes how much was cut. A bitmap 20 wide
// that starts 5 below rectangleEdgeLow keeps 15 columns, with firstColumn 5. The part can come out
// with left >= right, which the caller must test.
BitmapPart representablePart(int32_t x0, int32_t y0, GLsizei w, GLsizei h)
{
    BitmapPart part{};
    part.left = std::max<int64_t>(x0, rectangleEdgeLow);
    part.right = std::min<int64_t>(int64_t(x0) + w, rectangleEdgeHigh);
    part.bottom = std::max<int64_t>(y0, rectangleEdgeLow);
    part.top = std::min<int64_t>(int64_t(y0) + h, rectangleEdgeHigh);
    part.firstColumn = part.left - x0;
    part.firstRow = part.bottom - y0;
    return part;
}

// The mask words of that part of a bitmap of width w; returns their number.
uint32_t packBitmapPart(uint32_t* destination, const GLubyte* image, GLsizei w,
                        const BitmapPart& part)
{
    const int64_t columns = part.right - part.left, rows = part.top - part.bottom;
    // Rows cut off at the top alone still allow the plain packer, since it reads from the first
    // row and is given the reduced row count.
    if (part.firstColumn == 0 && part.firstRow == 0 && columns == w) {
        __glPackBitmapBits(destination, image, w, GLsizei(rows));
        return uint32_t((columns * rows + 31) / 32);
    }
    // Source rows are padded to whole bytes, so a width of 10 takes 2 bytes a row. The packed
    // words have no such padding: each row continues at the next bit.
    const size_t rowBytes = (size_t(w) + 7) / 8;
    uint32_t* word = destination;
    uint32_t bitIndex = 0;
    *word = 0;
    for (int64_t r = 0; r < rows; ++r) {
        const GLubyte* row = image + size_t(part.firstRow + r) * rowBytes;
        for (int64_t c = part.firstColumn; c < part.firstColumn + columns; ++c) {
            // The source has its leftmost pixel in the high bit of a byte, the mask words have
            // theirs in the low bit. Column 10 is read from byte 1 with the mask 0x20.
            if (row[c >> 3] & (0x80u >> (c & 7)))
                *word |= 1u << bitIndex;
            // The next word is zeroed as soon as one is full, so a pixel count that is a multiple
            // of 32 touches one word beyond the returned number: 32 x 1 returns 1 and writes 2.
            // The destination must have room for it.
            if (++bitIndex == 32) {
                bitIndex = 0;
                *++word = 0;
            }
        }
    }
    return uint32_t((columns * rows + 31) / 32);
}

}  // namespace

void __ZIRCASetupColorCopy(GLContextRecord* ctx, uint32_t offset)
{
    // The ordinary colour write set-up runs first, and the changes for the copy are then made on
    // top of the shadow it leaves. Reversed, the set-up could overwrite them.
    __ZIRCASetupColorWrite(ctx);
    RegisterShadow& s = shadowOf(ctx);
    s.opaque337 = offset;
    s.widthProducts = (s.widthProducts | bit(9) | bit(10)) & ~bit(15);
    s.colorFormat &= ~bit(0);
    PacketWriter out = reserveState(ctx, 6);
    out.put(Reg::Opaque337, s.opaque337);
    out.put(Reg::WidthProducts, s.widthProducts);
    out.put(Reg::ColorFormat, s.colorFormat);
}

// Changes the shadow as it stands, with no depth write set-up before it, unlike the colour and
// stencil versions. The inner block ends the packet writer's life before __ZIRCALoadRasterColor is
// called.
void __ZIRCASetupDepthCopy(GLContextRecord* ctx, uint32_t offset)
{
    RegisterShadow& s = shadowOf(ctx);
    s.readWidth = (s.readWidth & ~(bit(16) | bit(17))) | bit(9) | bit(10);
    s.readExtra = offset;
    s.depthMode |= bit(0) | bit(2) | bit(3);
    s.framebufferLayout |= bit(0);
    {
        PacketWriter out = reserveState(ctx, 8);
        out.put(Reg::ReadWidth, s.readWidth);
        out.put(Reg::Opaque274, s.readExtra);
        out.put(Reg::DepthMode, s.depthMode);
        out.put(Reg::FramebufferLayout, s.framebufferLayout);
    }
    __ZIRCALoadRasterColor(ctx);
}

void __ZIRCASetupStencilCopy(GLContextRecord* ctx, uint32_t offset)
{
    __ZIRCASetupStencilWrite(ctx);
    RegisterShadow& s = shadowOf(ctx);
    // The offset goes to the same register as in the depth copy, while the colour copy uses one of
    // its own.
    s.readExtra = offset;
    s.stencilMode |= bit(0) | bit(13) | bit(14);
    s.readWidth = (s.readWidth & ~(bit(16) | bit(17))) | bit(9) | bit(10);
    {
        PacketWriter out = reserveState(ctx, 6);
        out.put(Reg::Opaque274, s.readExtra);
        out.put(Reg::StencilMode, s.stencilMode);
        out.put(Reg::ReadWidth, s.readWidth);
    }
    __ZIRCALoadRasterColor(ctx);
}

// Positions and the step are whole numbers moved into the upper half of a 16.16 word: 5 is sent as
// 0x00050000 and a step of -1 as 0xFFFF0000. startX may be greater than endX, which makes the row
// run from right to left.
void __ZIRCAWriteCopyRectanglePacket(GLContextRecord* ctx, int32_t startX, int32_t startY,
                                     int32_t endX, uint32_t rows, int32_t yStep)
{
    PacketWriter out = reserveData(ctx, rectanglePacketWords);
    out.put(groupHeader(0, 0xff));
    out.put(static_cast<uint32_t>(startX) << 16);
    out.put(0);
    out.put(static_cast<uint32_t>(endX) << 16);
    out.put(0);
    out.put(static_cast<uint32_t>(startY) << 16);
    out.put(static_cast<uint32_t>(yStep) << 16);
    out.put(rows);
    out.put(copyCommand);
}

void __ZIRCAWriteRasteriserCopy(GLContextRecord* ctx, GLint x, GLint y, GLsizei width,
                                GLsizei height, int32_t dx, int32_t dy, int32_t halve, GLenum kind)
{
    // Only the destination part whose edges the registers hold; its source moves along, so the
    // offset, which counts from destination to source, stays.
    const int64_t left = std::max<int64_t>(dx, rectangleEdgeLow);
    const int64_t right = std::min<int64_t>(int64_t{dx} + width, rectangleEdgeHigh);
    const int64_t bottom = std::max<int64_t>(dy, rectangleEdgeLow);
    const int64_t top = std::min<int64_t>(int64_t{dy} + height, rectangleEdgeHigh);
    if (left >= right || bottom >= top)
        return;
    // Source and destination move by the same amount, so x - dx and y - dy keep their values after
    // clipping.
    x = static_cast<GLint>(x + (left - dx));
    y = static_cast<GLint>(y + (bottom - dy));
    dx = static_cast<int32_t>(left);
    dy = static_cast<int32_t>(bottom);
    width = static_cast<GLsizei>(right - left);
    height = static_cast<GLsizei>(top - bottom);

    // Each source pixel is read before the copy overwrites it.
    const int32_t startX = dx > x ? dx + width : dx;
    // When the destination lies to the right, the row runs from its right edge: x 0, dx 4 and
    // width 10 give start 14 and end 4. Rows follow the same rule: dy above y starts at the top
    // row and steps down.
    const int32_t endX = dx > x ? dx : dx + width;
    const int32_t startRow = dy > y ? dy + height - 1 : dy;
    const int32_t yStep = dy > y ? -1 : 1;
    // The source offset counts rows of the draw buffer's pitch.
    const BufferDescriptor* draw =
        ctx->pipe.drawBase != nullptr ? ctx->pipe.drawBase : &ctx->life.frontColorDesc;
    const int64_t pitch = draw->frameBufferWidth;
    // The signed distance from a destination pixel to its source, positive when the source lies in
    // a lower window row. With pitch 1024, source (10, 5) and destination (30, 8) it is 3 x 1024 -
    // 30 + 10 = 3052. Both branches shift a non-negative row distance; a negative result wraps
    // into the 32-bit word.
    const int64_t linear = dy > y ? int64_t((dy - y) >> halve) * pitch - dx + x
                                  : int64_t{x} - int64_t((y - dy) >> halve) * pitch - dx;
    uint32_t offset = static_cast<uint32_t>(linear);
    // For depth and stencil on such boards the word holds rows in the upper half and columns in
    // the lower, both as source minus destination. Two rows and -1 column give 0x0002FFFF; the
    // mask keeps the column's sign out of the row half.
    if (kind != GL_COLOR && driverOptions.boardOption80)
        offset = (static_cast<uint32_t>((y - dy) >> halve) << 16) |
                 (static_cast<uint32_t>(x - dx) & 0xffffu);
    if (kind == GL_DEPTH)
        __ZIRCASetupDepthCopy(ctx, offset);
    else if (kind == GL_STENCIL)
        __ZIRCASetupStencilCopy(ctx, offset);
    else
        __ZIRCASetupColorCopy(ctx, offset);
    __ZIRCAWriteCopyRectanglePacket(ctx, startX, startRow, endX, uint32_t(height), yStep);
}

void __ZIRCACopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                       GLenum kind)
{
    __glValidateIfChanged(ctx);
    if (!ctx->pipe.rasterPositionValid)
        return;
    // Feedback is handled before the size test, so an empty rectangle still reports its token. In
    // selection mode nothing is copied.
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __glFeedbackCopyPixel(ctx, &ctx->pipe.rasterVertex);
        return;
    }
    if (ctx->state.renderMode != GL_RENDER || width <= 0 || height <= 0)
        return;
    const VertexRecord& raster = ctx->pipe.rasterVertex;
    const int32_t dx = ceilToInt32LessOne(double(raster.window[0]) + 0.5);
    const int32_t dy = ceilToInt32LessOne(double(raster.window[1]) + 0.5);
    RegisterShadow& s = shadowOf(ctx);

    int32_t halve = 0;
    // Here the offset counts half the row distance, so the distance must be even: 4 becomes 2,
    // while 3 goes to the generic copy. That exit comes before the registers are saved and so
    // needs no restore.
    if ((s.generalMode & bit(17)) && (driverOptions.boardOption100 || kind != GL_COLOR)) {
        if ((dy - y) & 1) {
            __glCopyPixelsGeneric(ctx, x, y, width, height, kind);
            return;
        }
        halve = 1;
    }

    BufferDescriptor* readBase = ctx->pipe.readBase;
    BufferDescriptor* drawBase = ctx->pipe.drawBase;
    // The rasteriser copy takes its offset within one buffer, so a colour copy between two buffers
    // goes to the kernel driver. Queued work is submitted first, so that the request sees earlier
    // drawing.
    if (kind == GL_COLOR && (ctx->life.drawableCodeMode || readBase != drawBase)) {
        const uint32_t mode = readBase == ctx->life.frontBufferDesc ? 3 : 4;
        __ZIRCASavePixelRegisters(ctx);
        __ZIRCASubmitPixelWork(ctx);
        hardwareOf(ctx).copyFramebufferRect(&ctx->link, ctx, x, y, uint32_t(width),
                                            uint32_t(height), dx, dy, mode, mode);
        __ZIRCARestorePixelRegisters(ctx);
        return;
    }

    __ZIRCASavePixelRegisters(ctx);
    if (ctx->life.boardRecord->boardFlags & boardFlagKernelCopy) {
        __ZIRCASubmitPixelWork(ctx);
        const int32_t done = hardwareOf(ctx).kernelCopyPixels(
            ctx, &ctx->link, x, y, dx, dy, uint32_t(width), uint32_t(height), kind);
        // A result of 0 or 1 ends the copy. Any other falls through to the rasteriser copy below,
        // with the registers still saved.
        if (done == 0 || done == 1) {
            __ZIRCARestorePixelRegisters(ctx);
            return;
        }
    }

    // Blending stays off for the copy.
    if (isNewerCore(ctx->life.chipType)) {
        s.colorBlend &= ~bit(0);
        s.alphaBlend &= ~bit(0);
        PacketWriter out = reserveState(ctx, 4);
        out.put(Reg::ColorBlend, s.colorBlend);
        out.put(Reg::AlphaBlend, s.alphaBlend);
    } else {
        s.blendMode &= ~bit(0);
        PacketWriter out = reserveState(ctx, 2);
        out.put(Reg::BlendMode, s.blendMode);
    }

    __ZIRCAWriteRasteriserCopy(ctx, x, y, width, height, dx, dy, halve, kind);
    __ZIRCARestorePixelRegisters(ctx);
}

// Packs a whole bitmap as one continuous run of bits. With width 3, rows 0xA0 and 0x40 set bits 0,
// 2 and 4, giving the word 0x15. As in packBitmapPart, one word past the last full one may be
// zeroed.
void __glPackBitmapBits(uint32_t* destination, const GLubyte* image, GLsizei width, GLsizei height)
{
    uint32_t* word = destination;
    uint32_t bitIndex = 0;
    *word = 0;
    const size_t rowBytes = (size_t(width) + 7) / 8;
    for (GLsizei r = 0; r < height; ++r) {
        const GLubyte* row = image + size_t(r) * rowBytes;
        for (GLsizei c = 0; c < width; ++c) {
            if (row[c >> 3] & (0x80u >> (c & 7)))
                *word |= 1u << bitIndex;
            if (++bitIndex == 32) {
                bitIndex = 0;
                *++word = 0;
            }
        }
    }
}

void __ZIRCADrawBitmap(GLContextRecord* ctx, GLsizei w, GLsizei h, GLfloat xOrigin, GLfloat yOrigin,
                       GLfloat xMove, GLfloat yMove, const GLubyte* image)
{
    PipelineFields& p = ctx->pipe;
    if (!p.rasterPositionValid)
        return;
    // Called after the position has served its purpose: the feedback token, the rectangle and the
    // depth are all taken from the raster position before it moves.
    const auto move = [&] {
        p.rasterVertex.window[0] += xMove;
        p.rasterVertex.window[1] += yMove;
    };
    const uint32_t renderMode = ctx->state.renderMode;
    if (renderMode == GL_FEEDBACK)
        __glFeedbackBitmap(ctx, &p.rasterVertex);
    // An empty bitmap or a null image is a valid way to move the raster position alone, so it
    // skips validation and drawing.
    if (renderMode != GL_RENDER || w < 1 || h < 1 || image == nullptr) {
        move();
        return;
    }
    __glValidateIfChanged(ctx);
    // Worked in 64 bits, as the product of two sizes can pass 32. A 100 x 10 bitmap has 1000
    // pixels and needs 32 words. The clipped part never needs more, so this count also serves for
    // the allocation.
    const uint64_t n = (uint64_t(w) * uint64_t(h) + 31) / 32;
    // The limit follows the capacity of a sub-buffer, not the moving flush threshold.
    const uint32_t capacity = __ZIRCAGetDMACapacity(ctx);
    if (n + 20 >= capacity) {
        move();
        return;
    }
    const int32_t x0 = saturateToInt32(double(p.rasterVertex.window[0]) - xOrigin);
    const int32_t y0 = saturateToInt32(double(p.rasterVertex.window[1]) - yOrigin);
    const BitmapPart part = representablePart(x0, y0, w, h);
    if (part.left >= part.right || part.bottom >= part.top) {
        move();
        return;
    }
    // One word more than the mask needs, for the zero that the packers write after a full last
    // word.
    auto* mask = static_cast<uint32_t*>(__glAlloc(ctx, uint32_t((n + 1) * 4)));
    if (mask == nullptr)
        return;
    const bool fog = ctx->state.enables.fog;
    RegisterShadow& s = shadowOf(ctx);
    if (fog) {
        s.fogStart = __ZIRCARasterFogWord(ctx);
        PacketWriter out = reserveState(ctx, 2);
        out.put(Reg::FogStart, s.fogStart);
    }
    const VertexRecord& raster = p.rasterVertex;
    // The whole rectangle takes one depth, the raster position's window z scaled to the depth
    // buffer's range, and it is loaded through the DepthClear register.
    const uint32_t z =
        saturateToUint32(double(ctx->life.depthDesc.depthMaxValue) * double(raster.window[2]));
    __ZIRCASavePixelRegisters(ctx);
    s.depthMode = (s.depthMode & ~bit(2)) | bit(3);
    s.depthClear = z;
    {
        PacketWriter out = reserveState(ctx, 4);
        out.put(Reg::DepthMode, s.depthMode);
        out.put(Reg::DepthClear, s.depthClear);
    }
    __ZIRCALoadRasterColor(ctx);
    const uint32_t words = packBitmapPart(mask, image, w, part);
    {
        // The ten extra words are the group header, the eight words of the rectangle and the
        // header of the mask run. 0x00010000 is a step of one row in 16.16, so the bitmap is drawn
        // from the bottom up.
        PacketWriter out = reserveData(ctx, words + 10);
        out.put(groupHeader(0, 0xff));
        out.put(static_cast<uint32_t>(part.left) << 16);
        out.put(0);
        out.put(static_cast<uint32_t>(part.right) << 16);
        out.put(0);
        out.put(static_cast<uint32_t>(part.bottom) << 16);
        out.put(0x00010000u);
        out.put(uint32_t(part.top - part.bottom));
        out.put(fog ? bitmapFogCommand : bitmapCommand);
        out.put(dataRunHeader(tagOf(Reg::LineStipple32), words));
        out.putWords(mask, words);
    }
    __ZIRCARestorePixelRegisters(ctx);
    __glFree(ctx, mask);
    move();
}
