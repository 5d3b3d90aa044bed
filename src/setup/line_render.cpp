// The set-up engine's render procedures of the three line modes: each hands its batch (or the
// one strip or loop a merged batch presents) to the batch or strip member in its slot, in one
// call when no segment needs clipping, else in runs around the clipped and rejected segments.
// A loop is drawn as a strip closed by a copy of its first record.
#include "context/context.h"
#include "setup/line_runs.h"
#include "setup/vindo_render.h"

namespace {

bool wholeBatch(const GLContextRecord* ctx)
{
    return ctx->pipe.primitiveCount == ctx->pipe.primitivesLeft;
}

void renderStrip(GLContextRecord* ctx, VertexRecord* start)
{
    if (wholeBatch(ctx)) {
        ctx->procs.lineStripBatchProc(ctx, start, ctx->pipe.primitiveCount);
        return;
    }
    walkLineRuns<LineRecords::Strip>(ctx, start, [ctx](VertexRecord* first, int32_t segments) {
        ctx->procs.lineStripBatchProc(ctx, first, segments);
    });
}

}  // namespace

// Every line restarts the stipple: the batch members restart it themselves, and a clipped line
// asks for the restart of the next line the clipper draws.
void __ZIRCAVindoRenderLines(GLContextRecord* ctx)
{
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (wholeBatch(ctx)) {
        ctx->procs.lineBatchProc(ctx, records, ctx->pipe.primitiveCount);
        return;
    }
    walkLineRuns<LineRecords::Pairs>(ctx, records, [ctx](VertexRecord* first, int32_t lines) {
        ctx->procs.lineBatchProc(ctx, first, lines);
    });
}

void __ZIRCAVindoRenderLineStrip(GLContextRecord* ctx) { renderStrip(ctx, ctx->pipe.vertexBuffer); }

void __ZIRCAVindoRenderLineLoop(GLContextRecord* ctx)
{
    renderStrip(ctx, lineLoopRecords(ctx).start);
}
