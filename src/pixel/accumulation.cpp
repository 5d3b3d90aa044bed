// The accumulation buffer, held in host memory for every board: one pixel of floats for every
// pixel of the drawable. GL_LOAD and GL_ACCUM read colour rows back from the draw buffer, GL_RETURN
// writes rows through the rasteriser, GL_MULT, GL_ADD and the clear work on the storage alone. A
// clear is deferred: it records a pending fill that the next operation consumes.
#include "pixel/accumulation.h"

#include <algorithm>

#include "context/context.h"
#include "driver/error_log.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/pickers.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_readback.h"
#include "pixel/software_buffers.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

constexpr uint32_t accumKind = 5;

// The comparison is exact, and -0.0 counts as zero. The result is cached in accumClearIsZero,
// which lets __ZIRCAReadAccumSpan leave out the addition of the clear colour.
bool allZero(const float c[4])
{
    return c[0] == 0.0f && c[1] == 0.0f && c[2] == 0.0f && c[3] == 0.0f;
}

// This has to agree with pixelBytes as __glInitAccumBuffer sets it (16 bytes for four floats, 12
// for three): the allocation is sized by the one and addressed by the other.
uint32_t floatsPerPixel(const GLContextRecord* ctx)
{
    return ctx->pixel.paths.accumHasAlpha ? 4 : 3;
}

// Maps a window position to its floats. With the origin at (10, 20), rowPixels 104 and three
// floats a pixel, (12, 21) gives index 1 x 104 + 2 = 106 and so base + 318. Nothing is checked
// here: callers clip with onStorage first and need a base that is not null to use the result.
float* pixelAt(GLContextRecord* ctx, int32_t x, int32_t y)
{
    const AccumBufferRecord& a = ctx->pixel.accum;
    const int64_t index =
        int64_t(y - ctx->state.windowOrigin[1]) * a.rowPixels + (x - ctx->state.windowOrigin[0]);
    return a.base + index * floatsPerPixel(ctx);
}

// The part of a rectangle that lies on the storage.
ScissorBox onStorage(GLContextRecord* ctx, ScissorBox box)
{
    const AccumBufferRecord& a = ctx->pixel.accum;
    const int32_t ox = ctx->state.windowOrigin[0], oy = ctx->state.windowOrigin[1];
    box.x0 = std::max(box.x0, ox);
    box.y0 = std::max(box.y0, oy);
    box.x1 = std::min(box.x1, ox + a.width);
    box.y1 = std::min(box.y1, oy + a.height);
    // An empty intersection collapses to zero width instead of a negative one, so loops and x1 -
    // x0 need no further test. On a 100-pixel storage at origin 0, a box from 150 to 200 first
    // becomes 150 to 100 and then 150 to 150.
    if (box.x1 < box.x0)
        box.x1 = box.x0;
    if (box.y1 < box.y0)
        box.y1 = box.y0;
    return box;
}

ScissorBox region(GLContextRecord* ctx) { return onStorage(ctx, ctx->state.matrices.scissorBox); }

void fillPendingClear(GLContextRecord* ctx)
{
    PixelPathFields& p = ctx->pixel.paths;
    // The flag is lowered before the storage is looked at, so the clear is used up even when there
    // is no storage to fill.
    p.accumClearPending = 0;
    if (ctx->pixel.accum.base == nullptr)
        return;
    // The recorded rectangle is the raw scissor box of the clear, so it is clipped here, against
    // the storage and window origin as they are now.
    const ScissorBox box = onStorage(
        ctx, {p.accumClearRect[0], p.accumClearRect[1], p.accumClearRect[2], p.accumClearRect[3]});
    const uint32_t n = floatsPerPixel(ctx);
    for (int32_t y = box.y0; y < box.y1; ++y)
        for (int32_t x = box.x0; x < box.x1; ++x) {
            float* px = pixelAt(ctx, x, y);
            for (uint32_t k = 0; k < n; ++k)
                px[k] = p.accumClearColor[k];
        }
}

// A pending clear made for another drawable size, or for another rectangle than the one an
// operation works on, is settled first so that nothing of it is lost or misapplied.
void settleStaleClear(GLContextRecord* ctx)
{
    PixelPathFields& p = ctx->pixel.paths;
    if (!p.accumClearPending)
        return;
    const AccumBufferRecord& a = ctx->pixel.accum;
    // A size mismatch cancels the clear instead of filling it: the recorded rectangle belongs to
    // storage of other dimensions.
    if (p.accumClearSize[0] != a.width || p.accumClearSize[1] != a.height) {
        p.accumClearPending = 0;
        return;
    }
    // With an unchanged box the clear stays pending, and the operation folds it in: GL_MULT and
    // GL_ADD alter only the recorded colour, GL_LOAD drops it, and GL_ACCUM merges it while
    // reading rows.
    const ScissorBox& s = ctx->state.matrices.scissorBox;
    if (s.x0 != p.accumClearRect[0] || s.y0 != p.accumClearRect[1] || s.x1 != p.accumClearRect[2] ||
        s.y1 != p.accumClearRect[3])
        fillPendingClear(ctx);
}

// Allocates on the first clear or glAccum after __glInitAccumBuffer. While the flag is set, a
// later call returns without looking at the drawable size.
void allocateIfNeeded(GLContextRecord* ctx)
{
    AccumBufferRecord& a = ctx->pixel.accum;
    if (a.allocated)
        return;
    a.allocated = 1;
    a.allocateProc(ctx, &a);
}

// The diagnostic channel "DIAG" of the software buffers prints nothing.
void diagnostic(const char* /*channel*/, const char* /*line*/) {}

// The shared path of GL_LOAD and GL_ACCUM. __ZIRCABeginAccumRead must come before the first row,
// as it submits queued work, saves the pixel registers and empties the row cache; the restore at
// the end pairs with it.
void accumRead(GLContextRecord* ctx, float value, bool load)
{
    PixelPathFields& p = ctx->pixel.paths;
    // A load overwrites the whole box, and settleStaleClear has already dealt with a clear of any
    // other box, so the pending colour can be dropped.
    if (load)
        p.accumClearPending = 0;
    __ZIRCABeginAccumRead(ctx);
    const ScissorBox box = region(ctx);
    if (ctx->pixel.accum.base != nullptr)
        for (int32_t y = box.y0; y < box.y1; ++y)
            __ZIRCAReadAccumSpan(ctx, box.x0, y, pixelAt(ctx, box.x0, y), box.x1 - box.x0, value,
                                 load);
    // Lowered only after the last row: for GL_ACCUM the row reader looks at the flag for each
    // pixel to decide whether the old storage contents or the clear colour is the base of the sum.
    p.accumClearPending = 0;
    __ZIRCARestorePixelRegisters(ctx);
}

}  // namespace

void __glAccumLoad(GLContextRecord* ctx, AccumBufferRecord*, float value)
{
    accumRead(ctx, value, true);
}

void __glAccumAccumulate(GLContextRecord* ctx, AccumBufferRecord*, float value)
{
    accumRead(ctx, value, false);
}

void __glAccumReturn(GLContextRecord* ctx, AccumBufferRecord*, float value)
{
    // The rows below are taken straight from the storage, so a deferred colour has to be written
    // there first.
    if (ctx->pixel.paths.accumClearPending)
        fillPendingClear(ctx);
    const ScissorBox box = region(ctx);
    if (box.x1 == box.x0 || ctx->pixel.accum.base == nullptr)
        return;
    __ZIRCABeginAccumReturn(ctx);
    ContextLife& life = ctx->life;
    PipelineFields& pipe = ctx->pipe;
    const bool both = life.doubleBuffered && ctx->state.drawBuffer == GL_FRONT_AND_BACK;
    // With GL_FRONT_AND_BACK each row is written twice, with drawBase pointed at the front and
    // then the back buffer. The saved pointer is put back after the loop, or later drawing would
    // stay on the back buffer.
    BufferDescriptor* const previous = pipe.drawBase;
    for (int32_t y = box.y0; y < box.y1; ++y) {
        const float* row = pixelAt(ctx, box.x0, y);
        if (both) {
            pipe.drawBase = life.frontBufferDesc;
            __ZIRCAWriteAccumSpan(ctx, box.x0, y, row, value, box.x1 - box.x0);
            pipe.drawBase = life.backBufferDesc;
        }
        __ZIRCAWriteAccumSpan(ctx, box.x0, y, row, value, box.x1 - box.x0);
    }
    pipe.drawBase = previous;
    __ZIRCARestorePixelRegisters(ctx);
}

void __glAccumMult(GLContextRecord* ctx, AccumBufferRecord*, float value)
{
    PixelPathFields& p = ctx->pixel.paths;
    // While a clear is pending the box is known to hold one colour, so scaling that colour
    // replaces the pass over the storage: (0.5, 0, 0, 1) times 0.5 becomes (0.25, 0, 0, 0.5). The
    // zero flag must be worked out again, as a factor of 0 can set it.
    if (p.accumClearPending) {
        for (float& c : p.accumClearColor)
            c *= value;
        p.accumClearIsZero = allZero(p.accumClearColor);
        return;
    }
    const ScissorBox box = region(ctx);
    const uint32_t n = floatsPerPixel(ctx);
    for (int32_t y = box.y0; y < box.y1; ++y) {
        float* px = pixelAt(ctx, box.x0, y);
        // A factor of zero stores a plain 0, since an infinity or NaN in the storage times zero
        // would give NaN.
        for (int32_t i = 0; i < (box.x1 - box.x0) * int32_t(n); ++i)
            px[i] = value == 0.0f ? 0.0f : px[i] * value;
    }
}

void __glAccumAdd(GLContextRecord* ctx, AccumBufferRecord*, float value)
{
    PixelPathFields& p = ctx->pixel.paths;
    // As in __glAccumMult, only the recorded colour changes. Adding 0.25 to a zero clear makes it
    // non-zero, so accumClearIsZero has to follow.
    if (p.accumClearPending) {
        for (float& c : p.accumClearColor)
            c += value;
        p.accumClearIsZero = allZero(p.accumClearColor);
        return;
    }
    const ScissorBox box = region(ctx);
    const uint32_t n = floatsPerPixel(ctx);
    for (int32_t y = box.y0; y < box.y1; ++y) {
        float* px = pixelAt(ctx, box.x0, y);
        for (int32_t i = 0; i < (box.x1 - box.x0) * int32_t(n); ++i)
            px[i] += value;
    }
}

// block is the pointer the allocator gave and the one to free; base is an aligned address inside
// it. A byteSize of 0 makes the next __glAllocSoftwareBuffer for a non-empty drawable allocate
// again.
void __glFreeSoftwareBuffer(GLContextRecord* ctx, AccumBufferRecord* a)
{
    __glFree(ctx, a->block);
    a->block = nullptr;
    a->base = nullptr;
    a->byteSize = 0;
}

void __glAllocSoftwareBuffer(GLContextRecord* ctx, AccumBufferRecord* a)
{
    const int64_t width = ctx->life.drawableWidth, height = ctx->life.drawableHeight;
    const uint64_t size = uint64_t(width + 4) * uint64_t(height) * a->pixelBytes;
    // The test compares byte counts, not dimensions; width, height and rowPixels are therefore set
    // at the end whether or not the block was kept.
    if (size != a->byteSize || (size != 0 && a->block == nullptr)) {
        __glFree(ctx, a->block);
        a->block = nullptr;
        a->base = nullptr;
        a->byteSize = 0;
        if (size != 0) {
            // The 16 extra bytes cover the alignment below, which moves the start by 15 bytes at
            // most. A request that does not fit 32 bits is handled as a failed allocation.
            void* block =
                size + 16 <= UINT32_MAX ? __glAllocZero(ctx, uint32_t(size + 16)) : nullptr;
            if (block == nullptr) {
                diagnostic("DIAG", "software buffer allocation failed.\n");
                __wglFatal("out of memory.");
            }
            a->block = block;
            // Skips at least 8 bytes and rounds up to a multiple of 8: a block at 0x1000 starts
            // its pixels at 0x1008, one at 0x1004 at 0x1010.
            const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + 8 + 7) & ~uintptr_t{7};
            a->base = reinterpret_cast<float*>(start);
        }
        a->byteSize = size;
    }
    a->width = static_cast<int32_t>(width);
    a->height = static_cast<int32_t>(height);
    // Rows are rounded up to a multiple of four pixels, 101 becoming 104. That adds three at most,
    // which the width + 4 in the size covers.
    a->rowPixels = (uint32_t(width) + 3) & ~3u;
}

void __glInitAccumBuffer(GLContextRecord* ctx, AccumBufferRecord* accum)
{
    PixelPathFields& p = ctx->pixel.paths;
    accum->kind = accumKind;
    p.accumHasAlpha = ctx->life.alphaBits > 0 ? 1 : 0;
    accum->pixelBytes = p.accumHasAlpha ? 16 : 12;
    __glSetBufferOwner(ctx, accum);
    for (float& s : accum->scales)
        s = 1.0f;
    accum->nothingProc = &__glEmptyProc<GLContextRecord*, AccumBufferRecord*, float>;
    accum->clearProc = &__glAccumClearBuffer;
    accum->accumulateProc = &__glAccumAccumulate;
    accum->loadProc = &__glAccumLoad;
    accum->returnProc = &__glAccumReturn;
    accum->multProc = &__glAccumMult;
    accum->addProc = &__glAccumAdd;
    accum->allocateProc = &__glAllocSoftwareBuffer;
    accum->freeProc = &__glFreeSoftwareBuffer;
    accum->allocated = 0;
    p.accumClearPending = 0;
    p.accumClearIsZero = 1;
}

void __glAccumClearHook(GLContextRecord* ctx, uint32_t mask)
{
    AccumBufferRecord& accum = ctx->pixel.accum;
    if (!(mask & GL_ACCUM_BUFFER_BIT) || !ctx->life.hasAccum || accum.clearProc == nullptr)
        return;
    accum.clearProc(ctx, &accum);
}

void __glAccumClearBuffer(GLContextRecord* ctx, AccumBufferRecord*)
{
    // Allocation comes first because settleStaleClear and the recorded size both read the
    // storage's dimensions. The colour is copied, so a later glClearAccum does not change a clear
    // that is already pending.
    allocateIfNeeded(ctx);
    PixelPathFields& p = ctx->pixel.paths;
    // A pending clear of another rectangle is filled before the new one replaces it.
    settleStaleClear(ctx);
    const ScissorBox& s = ctx->state.matrices.scissorBox;
    for (int k = 0; k < 4; ++k)
        p.accumClearColor[k] = ctx->state.accumClearValue[k];
    p.accumClearRect[0] = s.x0;
    p.accumClearRect[1] = s.y0;
    p.accumClearRect[2] = s.x1;
    p.accumClearRect[3] = s.y1;
    p.accumClearSize[0] = ctx->pixel.accum.width;
    p.accumClearSize[1] = ctx->pixel.accum.height;
    p.accumClearIsZero = allZero(p.accumClearColor);
    p.accumClearPending = 1;
}

void STDCALL glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const float in[4] = {red, green, blue, alpha};
    // Only NaN differs from itself; it becomes -1, as std::clamp would hand it through. Other
    // values are limited, 1.5 to 1 and -3 to -1.
    for (int k = 0; k < 4; ++k)
        ctx->state.accumClearValue[k] = in[k] != in[k] ? -1.0f : std::clamp(in[k], -1.0f, 1.0f);
}

void STDCALL glAccum(GLenum op, GLfloat value)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!ctx->life.hasAccum || ctx->life.colorIndexMode) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    if (ctx->life.drawableWidth == 0 || ctx->life.drawableHeight == 0)
        return;
    // Batched vertices have to be drawn before the framebuffer is read or written by the
    // operation.
    flushBatch(ctx);
    allocateIfNeeded(ctx);
    AccumBufferRecord& accum = ctx->pixel.accum;
    AccumOperationProc operation = nullptr;
    switch (op) {
    case GL_ACCUM:
        operation = accum.accumulateProc;
        break;
    case GL_LOAD:
        operation = accum.loadProc;
        break;
    case GL_RETURN:
        operation = accum.returnProc;
        break;
    case GL_MULT:
        operation = accum.multProc;
        break;
    case GL_ADD:
        operation = accum.addProc;
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // Settled only once the operation is known to be valid, so a bad enum leaves the pending clear
    // as it was.
    settleStaleClear(ctx);
    operation(ctx, &accum, value);
}
