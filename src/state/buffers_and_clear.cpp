// The draw buffer and glClear.
#include "driver/make_current.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/chip_traits.h"
#include "hw/hardware_clear.h"
#include "hw/hardware_interface.h"
#include "hw/register_writers.h"
#include "pipeline/pickers.h"
#include "pixel/accumulation.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

enum class BufferCheck { Accepted, Lacking, Unknown };

BufferCheck checkDrawBuffer(const GLContextRecord* ctx, GLenum mode)
{
    const bool doubled = ctx->life.doubleBuffered != 0;
    const bool stereo = ctx->life.stereo != 0;
    bool present = false;
    switch (mode) {
    case GL_NONE:
    case GL_FRONT_LEFT:
    case GL_FRONT:
    case GL_LEFT:
        present = true;
        break;
    case GL_BACK_LEFT:
    case GL_BACK:
    case GL_FRONT_AND_BACK:
        present = doubled;
        break;
    case GL_FRONT_RIGHT:
    case GL_RIGHT:
        present = stereo;
        break;
    case GL_BACK_RIGHT:
        present = doubled && stereo;
        break;
    default:
        if (mode >= GL_AUX0 && mode <= GL_AUX0 + 3) {
            present = mode - GL_AUX0 < ctx->life.auxBufferCount;
            break;
        }
        return BufferCheck::Unknown;
    }
    return present ? BufferCheck::Accepted : BufferCheck::Lacking;
}

using ClearProc = void (*)(GLContextRecord* ctx, uint32_t mask);

void selectKernelDrawBuffer(GLContextRecord* ctx, GLenum buffer)
{
    ctx->life.hardwareInterface->selectDrawBuffer(&ctx->link, buffer);
}

constexpr GLbitfield kClearBits =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// With the ESPRi support switch on a coprocessor board, a clear whose value has not changed since
// the last submit is left out: a layer plane's colour, and depth.
GLbitfield dropUnarmedClears(GLContextRecord* ctx, GLbitfield mask)
{
    if (driverOptions.supportESPRi == 0 || driverOptions.orbexPresent != 1)
        return mask;
    GLStateFields& s = ctx->state;
    if (mask & GL_COLOR_BUFFER_BIT) {
        if (ctx->life.layerPlane != 0 && s.clearColorArmed == 0)
            mask &= ~GL_COLOR_BUFFER_BIT;
        else
            s.clearColorArmed = 0;
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        if (s.clearDepthArmed == 0)
            mask &= ~GL_DEPTH_BUFFER_BIT;
        else
            s.clearDepthArmed = 0;
    }
    return mask;
}

}  // namespace

void STDCALL glDrawBuffer(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    if (mode == ctx->state.drawBuffer)
        return;
    switch (checkDrawBuffer(ctx, mode)) {
    case BufferCheck::Unknown:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    case BufferCheck::Lacking:
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    case BufferCheck::Accepted:
        break;
    }
    if (mode >= GL_AUX0 && mode <= GL_AUX0 + 3) {
        // The kernel has no auxiliary buffers to select: the value is only kept.
        ctx->state.drawBuffer = mode;
    } else {
        __wglFlushContext(ctx);
        ctx->state.drawBuffer = mode;
        selectKernelDrawBuffer(ctx, mode);
    }
    ctx->state.drawBufferQueried = mode;
    if (isNewerCore(ctx->life.chipType))
        __ZIRCAV3KXWriteDrawBufferEnables(ctx);
    __glPickBufferBases(ctx);
}

void STDCALL glClear(GLbitfield mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr || ctx->state.renderMode != GL_RENDER)
        return;
    if ((mask & ~kClearBits) != 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    mask = dropUnarmedClears(ctx, mask);
    flushBatch(ctx);
    const int32_t chip = ctx->life.chipType;
    const ClearProc clear = isNewerCore(chip) ? __ZIRCAV3KXClearBuffers : __ZIRCAClearBuffers;
    if (mask & GL_ACCUM_BUFFER_BIT)
        __glAccumClearHook(ctx, mask);
    // These chips clear one colour buffer at a time: the back one first, then the front one
    // with the rest of the mask. Each selection must wait until the words before it have reached
    // the board.
    const bool oneBufferAtATime = (chip == ChipVestrane || chip == ChipVestrane2) &&
                                  ctx->state.drawBuffer == GL_FRONT_AND_BACK &&
                                  (mask & GL_COLOR_BUFFER_BIT) != 0;
    if (oneBufferAtATime) {
        __wglFlushContext(ctx);
        selectKernelDrawBuffer(ctx, GL_BACK);
        clear(ctx, GL_COLOR_BUFFER_BIT);
        __wglFlushContext(ctx);
        selectKernelDrawBuffer(ctx, GL_FRONT);
    }
    clear(ctx, mask & ~GL_ACCUM_BUFFER_BIT);
    if (oneBufferAtATime) {
        // Drawing after the clear goes to both buffers again, as the draw buffer says.
        __wglFlushContext(ctx);
        selectKernelDrawBuffer(ctx, ctx->state.drawBuffer);
    }
}
