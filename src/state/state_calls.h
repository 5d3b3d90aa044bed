// What the GL state entry points share: the context they act on, the flush of an open vertex
// batch before a change, the pickers and the state-change procedure they run after it, and the
// masks of the framebuffer format.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"

// The context a state call acts on: null on the null context, on a thread that was never set
// up, and between glBegin and glEnd, where a state call is ignored without an error.
inline GLContextRecord* stateContext()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return nullptr;
    return ctx;
}

// Pending primitives are drawn with the state they were given under.
inline void flushBatch(GLContextRecord* ctx)
{
    if (ctx->pipe.batchOpen) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
}

// The picker slots are installed at the first make-current; before that (the defaults run state
// calls of their own) there is nothing to re-pick yet.
inline void runPickAll(GLContextRecord* ctx)
{
    if (ctx->procs.pickAllProc != nullptr)
        ctx->procs.pickAllProc(ctx);
}

inline void runPickTexture(GLContextRecord* ctx)
{
    if (ctx->procs.pickTextureProc != nullptr)
        ctx->procs.pickTextureProc(ctx);
}

inline void runStateChange(GLContextRecord* ctx)
{
    if (ctx->procs.stateChangeProc != nullptr)
        ctx->procs.stateChangeProc(ctx);
}

inline uint32_t bitsMask(uint32_t bits) { return bits >= 32 ? 0xffffffffu : (1u << bits) - 1u; }

// All ones over the stencil bits: 0 for a format without stencil.
inline uint32_t stencilMaskOf(const GLContextRecord* ctx)
{
    return bitsMask(ctx->life.stencilBits);
}

// All ones over the index bits of a colour-index format; an RGBA format has none.
inline uint32_t indexMaskOf(const GLContextRecord* ctx)
{
    return ctx->life.colorIndexMode ? bitsMask(ctx->life.colorBits) : 0u;
}
