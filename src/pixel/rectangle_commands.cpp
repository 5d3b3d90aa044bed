// The four pixel-rectangle commands: their checks, the scratch images between the client and the
// drawing code, and the generic procedures that go pixel by pixel through the span engine.
#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "driver/memory.h"
#include "driver/startup.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_readback.h"
#include "pixel/pixel_span.h"
#include "state/error_recorder.h"
#include "state/feedback.h"
#include "state/state_calls.h"

namespace {

// The context of a pixel command: null (the call does nothing) on the null context and between
// glBegin and glEnd.
GLContextRecord* pixelContext() { return stateContext(); }

// Relies on the enum values from GL_RED to GL_LUMINANCE_ALPHA being consecutive. Index, stencil
// and depth stand just below them, and the two BGR formats far above.
bool isColorFormat(GLenum format) { return format >= GL_RED && format <= GL_LUMINANCE_ALPHA; }
bool isTypeBelowBitmap(GLenum type) { return type >= GL_BYTE && type <= GL_FLOAT; }

// Makes a scratch block hold `bytes`: kept when large enough, else allocated anew (the old
// contents are not needed).
bool growScratch(GLContextRecord* ctx, void*& block, int64_t bytes)
{
    // A block is never shrunk, so repeated images of similar size reuse it without allocating.
    if (block != nullptr && bytes <= int64_t(__glMemSize(block)))
        return true;
    if (bytes <= 0)
        return block != nullptr;
    void* fresh = __glAllocImage(ctx, bytes);
    // On failure the old block is released too and the pointer cleared, so the context is left
    // with no scratch block rather than one that is too small.
    if (fresh == nullptr) {
        __glFree(ctx, block);
        block = nullptr;
        return false;
    }
    __glFree(ctx, block);
    block = fresh;
    return true;
}

}  // namespace

bool __glGrowPixelScratch(GLContextRecord* ctx, int64_t bytes)
{
    // glDrawPixels and glReadPixels share this block. Growing it can move it, so the pointer must
    // be taken from the context after the call, and an image left there by an earlier command does
    // not survive.
    return growScratch(ctx, ctx->life.pixelScratchBuffer, bytes);
}

bool __glGrowReadScratch(GLContextRecord* ctx, int64_t bytes)
{
    // This is a separate block, so growing it leaves an image in pixelScratchBuffer where it is.
    return growScratch(ctx, ctx->life.readbackScratchBuffer, bytes);
}

bool __glCheckDrawPixelsArgs(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                             GLenum type)
{
    // The tests run in a fixed order, size, format, then type, and the first failure alone is
    // recorded. An image with a negative width and a bad format therefore gives GL_INVALID_VALUE.
    const bool indexMode = ctx->life.colorIndexMode != 0;
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return false;
    }
    bool bitmapAllowed = false;
    // The BGR formats lie outside the range tested next and would be refused there as unknown, so
    // they come first.
    if (format == GL_BGR_EXT || format == GL_BGRA_EXT) {
        if (indexMode) {
            __glSetError(ctx, GL_INVALID_OPERATION);
            return false;
        }
    } else if (format < GL_COLOR_INDEX || format > GL_LUMINANCE_ALPHA) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    } else if (format == GL_COLOR_INDEX) {
        bitmapAllowed = true;
    } else if (format == GL_STENCIL_INDEX) {
        if (!ctx->life.hasStencil) {
            __glSetError(ctx, GL_INVALID_OPERATION);
            return false;
        }
        // GL_BITMAP data carries one bit per pixel, which can stand for an index or a stencil
        // value but not for a colour or depth.
        bitmapAllowed = true;
    } else if (format != GL_DEPTH_COMPONENT && indexMode) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return false;
    }
    // Any format that got this far takes the types GL_BYTE to GL_FLOAT.
    if (isTypeBelowBitmap(type) || (type == GL_BITMAP && bitmapAllowed))
        return true;
    __glSetError(ctx, GL_INVALID_ENUM);
    return false;
}

bool __glCheckReadPixelsArgs(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                             GLenum type)
{
    const bool indexMode = ctx->life.colorIndexMode != 0;
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return false;
    }
    // Above GL_BGRA_EXT one format passes, privateReadbackFormat, and only with GL_UNSIGNED_INT.
    // It skips the remaining tests.
    if (format > GL_BGRA_EXT) {
        if (format == privateReadbackFormat && type == GL_UNSIGNED_INT)
            return true;
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    // Reading differs from drawing here: colour indices can be drawn in an RGBA context but not
    // read from one.
    if (format == GL_COLOR_INDEX && !indexMode) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return false;
    }
    if ((format == GL_STENCIL_INDEX && !ctx->life.hasStencil) ||
        (format == GL_DEPTH_COMPONENT && !ctx->life.hasDepth)) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return false;
    }
    // The test on GL_BGRA_EXT was only an upper limit; values in the gaps between the known
    // formats are caught here.
    const bool known = format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX ||
                       format == GL_DEPTH_COMPONENT || isColorFormat(format) ||
                       format == GL_BGR_EXT || format == GL_BGRA_EXT;
    if (!known) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    if (isTypeBelowBitmap(type))
        return true;
    if (type == GL_BITMAP) {
        // In an RGBA context GL_BITMAP is an invalid operation whatever the format, so this must
        // precede the format test, which gives a different error.
        if (!indexMode) {
            __glSetError(ctx, GL_INVALID_OPERATION);
            return false;
        }
        if (format != GL_COLOR_INDEX && format != GL_STENCIL_INDEX) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return false;
        }
        return true;
    }
    __glSetError(ctx, GL_INVALID_ENUM);
    return false;
}

BitmapHeader* __glMakeBitmapHeader(GLContextRecord* ctx, GLsizei width, GLsizei height,
                                   GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove, GLfloat yMove)
{
    // The block holds the header alone, with no room for bitmap bits. The result is null when the
    // allocation fails; otherwise the caller owns it.
    auto* header = static_cast<BitmapHeader*>(__glAllocZero(ctx, sizeof(BitmapHeader)));
    if (header != nullptr)
        *header = {width, height, xOrigin, yOrigin, xMove, yMove};
    return header;
}

void STDCALL glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                          const GLvoid* pixels)
{
    GLContextRecord* ctx = pixelContext();
    if (ctx == nullptr)
        return;
    // Earlier primitives are sent first so that the image lands on top of them, in call order.
    flushBatch(ctx);
    if (!__glCheckDrawPixelsArgs(ctx, width, height, format, type))
        return;
    const int64_t bytes = __glImageSize(width, height, format, type);
    if (bytes <= 0 && ctx->life.pixelScratchBuffer == nullptr)
        return;
    if (!__glGrowPixelScratch(ctx, bytes))
        return;
    // The client's store modes are applied once, here; the hook sees only the packed copy. A null
    // pointer draws an image of zeros instead of being read, and the clearing keeps older scratch
    // contents out of it.
    if (bytes > 0 && pixels != nullptr)
        __glUnpackImage(ctx, width, height, format, type, pixels, ctx->life.pixelScratchBuffer);
    else if (bytes > 0)
        std::memset(ctx->life.pixelScratchBuffer, 0, size_t(bytes));
    ctx->procs.drawPixelsHook(ctx, width, height, format, type, ctx->life.pixelScratchBuffer);
}

void STDCALL glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                          GLenum type, GLvoid* pixels)
{
    GLContextRecord* ctx = pixelContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    if (!__glCheckReadPixelsArgs(ctx, width, height, format, type))
        return;
    // When the direct path reports that it has done the read, the scratch image is not needed at
    // all.
    if (!isWin9x && __ZIRCAReadPixelsDirect(ctx, x, y, width, height, format, type, pixels))
        return;
    // Pixels at negative window coordinates are never read; the client's memory keeps what it
    // held there. The rest is read as a rectangle of its own and packed at its place.
    const int64_t skipX = x < 0 ? -int64_t{x} : 0, skipY = y < 0 ? -int64_t{y} : 0;
    // This also ends empty reads, since a skip of 0 is not below a width of 0. The skips are
    // 64-bit because the most negative coordinate has no positive 32-bit counterpart.
    if (skipX >= width || skipY >= height || pixels == nullptr)
        return;
    // For x = -3 and width = 10, skipX is 3: seven columns are read, starting at window column 0.
    const GLsizei w = static_cast<GLsizei>(width - skipX);
    const GLsizei h = static_cast<GLsizei>(height - skipY);
    const int64_t bytes = __glImageSize(w, h, format, type);
    if (!__glGrowPixelScratch(ctx, bytes))
        return;
    void* scratch = ctx->life.pixelScratchBuffer;
    // Only the rows the read reached are packed: the scratch image holds older pixels above them,
    // and the client's memory keeps what it held there.
    const GLsizei rowsRead =
        ctx->procs.readPixelsHook(ctx, static_cast<GLint>(x + skipX), static_cast<GLint>(y + skipY),
                                  w, h, format, type, scratch);
    if (rowsRead <= 0)
        return;
    // The pack state is borrowed to place the smaller rectangle. It must be put back before
    // returning, or the client's own settings would change.
    PixelStoreMode& pack = ctx->pixel.state.pack;
    const PixelStoreMode kept = pack;
    // The row length has to stay that of the full request, as 0 would now mean the reduced width.
    // In the example of 10 columns from x = -3 it becomes 10 and skipPixels grows by 3, so the
    // first pixel read lands in the client's fourth column.
    if (skipX || skipY) {
        pack.rowLength = pack.rowLength > 0 ? pack.rowLength : width;
        pack.skipPixels = static_cast<int32_t>(pack.skipPixels + skipX);
        pack.skipRows = static_cast<int32_t>(pack.skipRows + skipY);
    }
    // The row count is held to h, so that a larger count from the hook cannot carry the packing
    // past the scratch image.
    __glPackImage(ctx, w, std::min(rowsRead, h), format, type, scratch, pixels);
    pack = kept;
}

void STDCALL glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type)
{
    GLContextRecord* ctx = pixelContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // Validation comes before the hook is called, so the copy procedure runs on derived state that
    // is up to date.
    __glValidateIfChanged(ctx);
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (type == GL_DEPTH || type == GL_STENCIL) {
        if ((type == GL_DEPTH && !ctx->life.hasDepth) ||
            (type == GL_STENCIL && !ctx->life.hasStencil)) {
            __glSetError(ctx, GL_INVALID_OPERATION);
            return;
        }
    } else if (type != GL_COLOR) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    ctx->procs.copyPixelsHook(ctx, x, y, width, height, type);
}

void STDCALL glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                      GLfloat ymove, const GLubyte* bitmap)
{
    GLContextRecord* ctx = pixelContext();
    if (ctx == nullptr)
        return;
    // The sizes are checked before the flush, so a refused bitmap leaves the batch pending.
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    flushBatch(ctx);
    ctx->procs.bitmapProc(ctx, width, height, xorig, yorig, xmove, ymove, bitmap);
}

void __glDrawPixelsGeneric(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                           GLenum type, const GLvoid* pixels)
{
    // The value chips' alpha test brings coprocessor boards here too: their raster position is
    // read back first when the coprocessor holds a newer one.
    if (ctx->orbex.orbexStateStale)
        __ZIRCAOrbexReadCurrentState(ctx);
    // Tested only after the read-back above, which may have replaced the raster position. An
    // invalid position drops the whole image, in feedback mode too.
    if (!ctx->pipe.rasterPositionValid)
        return;
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __glFeedbackDrawPixel(ctx, &ctx->pipe.rasterVertex);
        return;
    }
    // Selection mode draws nothing. The size test also guards the fetch of pixel (0, 0) below,
    // which an empty image does not have.
    if (ctx->state.renderMode != GL_RENDER || width <= 0 || height <= 0)
        return;
    __glValidateIfChanged(ctx);
    // Begin and restore bracket the register changes of this function. __ZIRCADrawPixelsOnRoad
    // therefore restores its own registers before it falls back to this path.
    __ZIRCABeginPixelOperation(ctx);
    PixelRecord record{};
    // The write is set up from the first pixel as it stands after the transfer, since that is the
    // form in which the loop hands pixels over.
    __glFetchPixel(ctx, &record, 0, 0, type, format, width, height, pixels);
    __glTransferPixel(ctx, &record);
    __ZIRCASetupPixelWrite(ctx, &record);
    for (GLsizei y = 0; y < height; ++y)
        for (GLsizei x = 0; x < width; ++x) {
            // Pixel (0, 0) is fetched again: the transfer works in place, and the record already
            // holds the transferred value.
            __glFetchPixel(ctx, &record, x, y, type, format, width, height, pixels);
            __glTransferPixel(ctx, &record);
            __ZIRCADrawZoomedPixel(ctx, &record, x, y);
        }
    __ZIRCARestorePixelRegisters(ctx);
}

void __glCopyPixelsGeneric(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum kind)
{
    if (ctx->orbex.orbexStateStale)
        __ZIRCAOrbexReadCurrentState(ctx);
    if (!ctx->pipe.rasterPositionValid)
        return;
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __glFeedbackCopyPixel(ctx, &ctx->pipe.rasterVertex);
        return;
    }
    if (ctx->state.renderMode != GL_RENDER || width <= 0 || height <= 0)
        return;
    // The setup record carries only a format, chosen by the kind of buffer, so the write can be
    // prepared before any pixel is known.
    PixelRecord setup{};
    setup.format = kind == GL_STENCIL ? GL_STENCIL_INDEX
                   : kind == GL_DEPTH ? GL_DEPTH_COMPONENT
                                      : GL_RGBA;
    __glCopyPixelRecords(ctx, x, y, width, height, kind, &setup, &__ZIRCADrawZoomedPixel);
}

void __glCopyPixelRecords(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                          GLenum kind, const PixelRecord* setup, ZoomedPixelDraw draw)
{
    // The product is formed in 64 bits and limited so that the array's byte size fits in 32. A
    // record takes 32 bytes, so 16384 x 8192 = 134217728 pixels is one too many.
    const int64_t count = int64_t{width} * height;
    if (count > int64_t(UINT32_MAX / sizeof(PixelRecord))) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return;
    }
    auto* records = static_cast<PixelRecord*>(
        __glAllocArray(ctx, static_cast<uint32_t>(count), sizeof(PixelRecord)));
    if (records == nullptr)
        return;
    // Records the read does not reach (negative coordinates) keep this format, which marks them.
    constexpr uint32_t unread = 0;
    // Marking comes before the read, because afterwards a record that was skipped could not be
    // told from one that was filled.
    for (int64_t i = 0; i < count; ++i)
        records[i].format = unread;
    __ZIRCABeginPixelOperation(ctx);
    // The whole source is read before anything is drawn, so overlapping copies take the old
    // pixels.
    for (GLsizei r = 0; r < height; ++r)
        __ZIRCAReadSpan(ctx, records + int64_t{r} * width, x, y + r, kind, width);
    // A null setup means that the caller leaves the choice to the data: the first record that was
    // read serves as the model.
    if (setup == nullptr) {
        // The write is set up for what the read gave; with nothing read there is nothing to draw.
        const PixelRecord* first = records;
        while (first < records + count && first->format == unread)
            ++first;
        if (first < records + count)
            setup = first;
    }
    if (setup != nullptr)
        __ZIRCASetupPixelWrite(ctx, setup);
    for (GLsizei r = 0; r < height; ++r)
        for (GLsizei c = 0; c < width; ++c) {
            PixelRecord& record = records[int64_t{r} * width + c];
            // Skipped records still count in c and r, so the remaining pixels keep their places in
            // the destination.
            if (record.format == unread)
                continue;
            __glTransferPixel(ctx, &record);
            draw(ctx, &record, c, r);
        }
    __ZIRCARestorePixelRegisters(ctx);
    // The records handed to draw lie in this array and are gone after this line, so draw must not
    // keep a pointer to one.
    __glFree(ctx, records);
}

GLsizei __glReadPixelsGeneric(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, GLvoid* pixels)
{
    // All formats other than stencil and depth, GL_COLOR_INDEX included, read the colour buffer.
    const GLenum kind = format == GL_STENCIL_INDEX     ? GL_STENCIL
                        : format == GL_DEPTH_COMPONENT ? GL_DEPTH
                                                       : GL_COLOR;
    for (GLsizei r = 0; r < height; ++r)
        for (GLsizei c = 0; c < width; ++c) {
            PixelRecord record{};
            // glReadPixels has already cut off negative coordinates, so x + c and y + r start at
            // zero or above when the call comes from there.
            __glReadBufferPixel(ctx, &record, x + c, y + r, kind);
            __glTransferPixel(ctx, &record);
            __glStorePixel(ctx, &record, c, r, type, format, width, height, pixels);
        }
    // This path visits every row, so it reports the full height and glReadPixels packs all of it.
    return height > 0 ? height : 0;
}
