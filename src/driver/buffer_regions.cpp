// Buffer regions and the back-buffer hint: rectangles of the window's buffers that the kernel
// driver saves and restores, and its answer whether the back buffer still holds a rectangle.
#include "driver/extension_entry_points.h"

#include "context/context.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"

GLuint STDCALL glNewBufferRegion(GLenum type)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return 0;
    const RegisterShadow* shadow = ctx->shadow.registerShadow;
    uint32_t format = isV3KXCore(ctx->life.chipType) ? shadow->v3kxReadLayout : shadow->readLayout;
    uint32_t region = 0;
    if (!ctx->life.hardwareInterface->newBufferRegion(&ctx->link, type, format, &region))
        return 0;
    return region;
}

void STDCALL glDeleteBufferRegion(GLuint region)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    ctx->life.hardwareInterface->deleteBufferRegion(&ctx->link, region);
}

namespace {

// The kernel copies the pixels itself, so every register write before it must have reached the
// chip.
void drainBeforeKernelCopy(GLContextRecord* ctx)
{
    if (ctx->pipe.batchOpen && !ctx->pipe.insideBeginEnd) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

}  // namespace

void STDCALL glReadBufferRegion(GLuint region, GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    drainBeforeKernelCopy(ctx);
    ctx->life.hardwareInterface->readBufferRegion(&ctx->link, region, x, y, width, height);
}

void STDCALL glDrawBufferRegion(GLuint region, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLint xDest, GLint yDest)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    drainBeforeKernelCopy(ctx);
    ctx->life.hardwareInterface->drawBufferRegion(&ctx->link, region, x, y, width, height, xDest,
                                                  yDest);
}

GLuint STDCALL glValidBackBufferHint(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return 0;
    return ctx->life.hardwareInterface->queryBackBufferValid(&ctx->link, x, y, width, height);
}
