// glFinish and glFlush: everything queued goes to the kernel driver; glFinish also waits for the
// hardware and, with the frame-dump option, writes the window to a bitmap file.
#include "coproc/lighting_balance.h"
#include "driver/frame_dump.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "hw/command_buffer.h"
#include "pipeline/state_validation.h"
#include "state/state_calls.h"

namespace {

void pushQueued(GLContextRecord* ctx)
{
    flushBatch(ctx);
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    __ZIRCAResetDMAThreshold(ctx);
    ctx->procs.flushProc(ctx);
}

// Lighting that the balance moved to the host goes back; its packets leave with the next submit.
void returnLighting(GLContextRecord* ctx)
{
    if (__ZIRCAOrbexLightingOnHost(ctx))
        __ZIRCAOrbexLightingToCoprocessor(ctx);
}

}  // namespace

void STDCALL glFinish()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    pushQueued(ctx);
    ctx->procs.waitIdleProc(ctx);
    if (driverOptions.saveFrame != 0)
        __wglSaveFrame(static_cast<int32_t>(ctx->life.drawableWidth),
                       static_cast<int32_t>(ctx->life.drawableHeight));
    returnLighting(ctx);
}

void STDCALL glFlush()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    pushQueued(ctx);
    returnLighting(ctx);
}
