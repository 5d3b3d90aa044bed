// Pixel rectangles on the coprocessor path. The raster position lives in the coprocessor: a
// bitmap or a feedback pixel token is a job that the coprocessor places at its own position, and
// the copies first read the position back and then drive the rasteriser as the host path does.
#include "coproc/orbex_pixels.h"

#include <bit>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_procs.h"
#include "coproc/orbex_stream.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/command_buffer.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_readback.h"
#include "pixel/pixel_span.h"
#include "state/error_recorder.h"

using namespace orbex;

namespace {

// Sends bitmaps, feedback pixel tokens and pixel copies down the coprocessor path. A job goes out
// as a raster move, a size and a control word, and the JobToken word that follows them names its
// kind. Bitmaps and empty moves clear PixelJobModeBit in the set-up engine's shadow word for the
// length of the job and put the kept word back afterwards. The copies refresh the host's view of
// the raster position first, then choose between a kernel framebuffer copy, the per-pixel route, a
// kernel pixel copy and a rasteriser copy.
enum JobTag : uint32_t {
    JobControl = 666,
    JobWidth = 667,
    JobHeight = 668,
    JobToken = 724,
    RasterMoveX = 893,
    RasterMoveY = 894,
    BitmapOriginX = 925,
    BitmapOriginY = 926,
    BitmapPort = 13,
};

// Values of the JobToken word. JobNone goes with a job of zero size, which is how a bare raster
// move is sent.
enum JobKind : uint32_t { JobNone = 0, JobDrawPixel = 1, JobCopyPixel = 2, JobBitmap = 4 };

constexpr uint32_t BitmapJobControl = 0x14840;
constexpr uint32_t EmptyJobControl = 0x11040;
constexpr uint32_t TokenJobControl = 0x10040;
// Cleared in the set-up engine's mode word while the coprocessor runs a pixel job.
constexpr uint32_t PixelJobModeBit = 0x800000;

// Boards with this flag try kernelCopyPixels before the rasteriser copy.
constexpr uint32_t boardFlagKernelCopy = 0x2;

// Keeps the float's bit pattern: 2.0f goes out as 0x40000000, where a plain conversion to the
// packet's integer word would send 2.
uint32_t floatBits(float f) { return std::bit_cast<uint32_t>(f); }

// Writes the register alone; the caller has to bring the shadow word into line itself.
void writeSetupEngineMode(GLContextRecord* ctx, uint32_t word)
{
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(Reg::SetupEngineMode, word);
}

// The raster state the copies and draws use: read back when the coprocessor holds newer.
void freshRasterState(GLContextRecord* ctx)
{
    // The stale flag is tested after validation, so that a change made to it there is still seen.
    __glValidateIfChanged(ctx);
    if (ctx->orbex.orbexStateStale)
        __ZIRCAOrbexReadCurrentState(ctx);
}

// Serves both axes in spite of its name: axis 0 gives the window column and axis 1 the row. The
// half is added in double, so the sum is not rounded to float first.
int32_t rasterColumn(const GLContextRecord* ctx, int axis)
{
    return ceilToInt32LessOne(double(ctx->pipe.rasterVertex.window[axis]) + 0.5);
}

// The empty job behind a raster move: the position moves and nothing is drawn.
void moveOnly(GLContextRecord* ctx, float xMove, float yMove)
{
    RegisterShadow& s = shadowOf(ctx);
    // Kept because __ZIRCAOrbexWritePixelJob clears the mode bit in the shadow as well as in the
    // register.
    const uint32_t kept = s.setupEngineMode;
    {
        // 14 words: two for each of the moves and 10 for the empty job. The inner scope ends this
        // writer before writeSetupEngineMode makes its own reservation.
        PacketWriter out = reserveOrbex(ctx, 14);
        out.put(RasterMoveX, floatBits(xMove));
        out.put(RasterMoveY, floatBits(yMove));
        __ZIRCAOrbexWritePixelJob(ctx, out);
    }
    s.setupEngineMode = kept;
    writeSetupEngineMode(ctx, kept);
}

}  // namespace

// Leaves PixelJobModeBit cleared in both shadow and register, so the caller must save the mode
// word before the call and restore both after it. The zero sizes are also the bits of 0.0f, the
// form in which __ZIRCAOrbexDrawBitmap sends its sizes.
void __ZIRCAOrbexWritePixelJob(GLContextRecord* ctx, PacketWriter& out)
{
    RegisterShadow& s = shadowOf(ctx);
    s.setupEngineMode &= ~PixelJobModeBit;
    out.put(Reg::SetupEngineMode, s.setupEngineMode);
    out.put(JobWidth, 0u);
    out.put(JobHeight, 0u);
    out.put(JobControl, EmptyJobControl);
    out.put(JobToken, static_cast<uint32_t>(JobNone));
}

// Six tag and value pairs make the 12 words. The zero move leaves the raster position where it is,
// and the set-up engine's mode word is not touched.
void __ZIRCAOrbexFeedbackPixelToken(GLContextRecord* ctx, uint32_t token)
{
    PacketWriter out = reserveOrbex(ctx, 12);
    out.put(RasterMoveX, floatBits(0.0f));
    out.put(RasterMoveY, floatBits(0.0f));
    out.put(JobWidth, 0u);
    out.put(JobHeight, 0u);
    out.put(JobControl, TokenJobControl);
    out.put(JobToken, token);
}

void __ZIRCAOrbexFeedbackDrawPixel(GLContextRecord* ctx)
{
    __ZIRCAOrbexFeedbackPixelToken(ctx, JobDrawPixel);
}

void __ZIRCAOrbexFeedbackCopyPixel(GLContextRecord* ctx)
{
    __ZIRCAOrbexFeedbackPixelToken(ctx, JobCopyPixel);
}

void __ZIRCAOrbexDrawBitmap(GLContextRecord* ctx, GLsizei w, GLsizei h, GLfloat xOrigin,
                            GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* image)
{
    // Enables changed since the raster position was set apply to the bitmap.
    __glValidateIfChanged(ctx);
    // Both the drawn bitmap and the bare move shift the coprocessor's position, so the host's copy
    // is marked old before the paths part.
    ctx->orbex.orbexStateStale = 1;
    // A bitmap travels as one run that must fit a sub-buffer: a larger one only moves the
    // position, as an empty one does.
    const uint64_t n = w < 1 || h < 1 ? 0 : (uint64_t(w) * uint64_t(h) + 31) / 32;
    const uint64_t capacity = __ZIRCAGetDMACapacity(ctx);
    // The rows are packed with no padding between them: 64 by 64 is 4096 bits, so n is 128, and
    // the bitmap is drawn only if the capacity is above 148 words. The 64-bit product keeps large
    // sizes from wrapping to a small n.
    if (n == 0 || image == nullptr || n + 20 >= capacity) {
        moveOnly(ctx, xMove, yMove);
        return;
    }
    if (!__glGrowPixelScratch(ctx, int64_t(4 * n + 4)))
        return;
    // Fetched after the growth, which may have replaced the buffer.
    auto* words = static_cast<uint32_t*>(ctx->life.pixelScratchBuffer);
    __glPackBitmapBits(words, image, w, h);

    RegisterShadow& s = shadowOf(ctx);
    const uint32_t kept = s.setupEngineMode;
    s.setupEngineMode &= ~PixelJobModeBit;
    {
        PacketWriter out = reserveOrbex(ctx, 8);
        out.put(Reg::SetupEngineMode, s.setupEngineMode);
        out.put(JobWidth, floatBits(static_cast<float>(w)));
        out.put(JobHeight, floatBits(static_cast<float>(h)));
        out.put(JobControl, BitmapJobControl);
    }
    {
        PacketWriter out = reserveOrbex(ctx, 8);
        out.put(RasterMoveX, floatBits(xMove));
        out.put(RasterMoveY, floatBits(yMove));
        // The origin is taken off the raster position, hence the negation: an origin of 2 is sent
        // as -2.499. The sum is done in double and rounded to float once.
        out.put(BitmapOriginX, floatBits(static_cast<float>(-double(xOrigin) - 0.499)));
        out.put(BitmapOriginY, floatBits(static_cast<float>(-double(yOrigin) - 0.499)));
    }
    const uint32_t count = static_cast<uint32_t>(n);
    // The run is secured whole: two words of token, one header, count words of bits and two that
    // restore the mode make count + 5.
    ctx->dma.dmaBeginRun(ctx, count + 5, DataRunKind);
    ctx->dma.dmaExtendData(ctx, count + 5);
    s.setupEngineMode = kept;
    PacketWriter out(ctx, count + 5);
    out.put(JobToken, static_cast<uint32_t>(JobBitmap));
    out.put(holdHeader(BitmapPort, count));
    out.putWords(words, count);
    out.put(Reg::SetupEngineMode, kept);
}

void __ZIRCAOrbexDrawZoomedPixel(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                                 GLint row)
{
    __ZIRCADrawZoomedBlock(ctx, record, column, row);
}

// Entered directly or from __ZIRCAOrbexCopyPixels. In feedback mode the token is emitted before
// the size test, so an empty copy still yields one, while an invalid raster position yields
// nothing.
void __ZIRCAOrbexCopyPixelsPerPixel(GLContextRecord* ctx, GLint x, GLint y, GLsizei width,
                                    GLsizei height, GLenum kind)
{
    freshRasterState(ctx);
    if (!ctx->pipe.rasterPositionValid)
        return;
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __ZIRCAOrbexFeedbackCopyPixel(ctx);
        return;
    }
    if (width <= 0 || height <= 0)
        return;
    // The write is set up for what the read gave (colour indexes in colour-index mode).
    __glCopyPixelRecords(ctx, x, y, width, height, kind, nullptr, &__ZIRCAOrbexDrawZoomedPixel);
}

void __ZIRCAOrbexCopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                            GLenum kind)
{
    freshRasterState(ctx);
    if (!ctx->pipe.rasterPositionValid)
        return;
    if (ctx->state.renderMode == GL_FEEDBACK) {
        __ZIRCAOrbexFeedbackCopyPixel(ctx);
        return;
    }
    if (width <= 0 || height <= 0)
        return;
    const int32_t dx = rasterColumn(ctx, 0);
    const int32_t dy = rasterColumn(ctx, 1);
    RegisterShadow& s = shadowOf(ctx);
    bool interleaved = false, odd = false;
    if (s.generalMode & bit(17)) {
        // Parity of the vertical distance: from y 10 to dy 13 it is 3, so odd is set. The mask
        // also works for a negative distance.
        odd = ((dy - y) & 1) != 0;
        // Depth and other non-colour copies count as interleaved whenever bit 17 is set, colour
        // ones only under the board option.
        interleaved = driverOptions.boardOption100 || kind != GL_COLOR;
    }

    BufferDescriptor* readBase = ctx->pipe.readBase;
    BufferDescriptor* drawBase = ctx->pipe.drawBase;
    // Colour copies in a code-mode drawable, or between two different buffers, go to the kernel,
    // which is told the buffers as 3 for the front one and 4 for any other.
    if (kind == GL_COLOR && (ctx->life.drawableCodeMode || readBase != drawBase)) {
        const uint32_t from = readBase == ctx->life.frontBufferDesc ? 3 : 4;
        const uint32_t to = drawBase == ctx->life.frontBufferDesc ? 3 : 4;
        __ZIRCASavePixelRegisters(ctx);
        // Queued work is submitted before the kernel call, so that the copy does not run ahead of
        // drawing that came earlier.
        __ZIRCASubmitPixelWork(ctx);
        hardwareOf(ctx).copyFramebufferRect(&ctx->link, ctx, x, y, uint32_t(width),
                                            uint32_t(height), dx, dy, from, to);
        __ZIRCARestorePixelRegisters(ctx);
        return;
    }
    // An odd distance swaps the two line sets, so the block cannot be copied as one; this leaves
    // before the registers are saved, and so needs no restore.
    if (interleaved && odd) {
        __ZIRCAOrbexCopyPixelsPerPixel(ctx, x, y, width, height, kind);
        return;
    }

    __ZIRCASavePixelRegisters(ctx);
    if (ctx->life.boardRecord->boardFlags & boardFlagKernelCopy) {
        __ZIRCASubmitPixelWork(ctx);
        const int32_t done = hardwareOf(ctx).kernelCopyPixels(
            ctx, &ctx->link, x, y, dx, dy, uint32_t(width), uint32_t(height), kind);
        // A result of 0 or 1 ends the copy here; any other value falls through to the rasteriser
        // copy.
        if (done == 0 || done == 1) {
            __ZIRCARestorePixelRegisters(ctx);
            return;
        }
    }
    // Changed after the registers were saved and for the rasteriser copy alone; the kernel routes
    // have returned by now.
    s.blendMode &= ~bit(0);
    {
        PacketWriter out = reserveState(ctx, 2);
        out.put(Reg::BlendMode, s.blendMode);
    }
    __ZIRCAWriteRasteriserCopy(ctx, x, y, width, height, dx, dy, interleaved ? 1 : 0, kind);
    __ZIRCARestorePixelRegisters(ctx);
}
