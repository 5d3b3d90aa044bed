// The standard path's line vertex procedures: they pair up the vertices of the three line modes
// as the ring receives them and draw each segment through the standard path's line procedure.
// A strip or loop alternates between two ring records after its first vertex; a loop keeps its
// first vertex in its own record for the closing segment.
#include "context/context.h"
#include "hw/registers.h"
#include "pipeline/standard_path.h"
#include "raster/line_segments.h"

namespace {

void requestStippleRestart(GLContextRecord* ctx)
{
    ctx->shadow.registerShadow->stippleRestart |= StippleRestartBits::request;
}

}  // namespace

// Every pair of GL_LINES is a line of its own: the pattern restarts, and the pair's two records
// take the next pair.
void __ZIRCAStdLinesSecondVertex(GLContextRecord* ctx, VertexRecord* record)
{
    PipelineFields& p = ctx->pipe;
    p.lineStippleBit = 0;
    p.lineStippleRepeat = 0;
    requestStippleRestart(ctx);
    VertexRecord* first = record - 1;
    ctx->procs.stdLineProc(ctx, first, record);
    p.stdRingCurrent = first;
    ctx->procs.stdChainProc = &__glStdLinesFirstVertex;
}

void __ZIRCAStdLineStripVertex(GLContextRecord* ctx, VertexRecord* record)
{
    PipelineFields& p = ctx->pipe;
    requestStippleRestart(ctx);
    p.stdRingCurrent = record + 1;
    p.stdPrevious = record;
    ctx->procs.stdChainProc = &__ZIRCAStdLineSegment;
    ctx->procs.stdPendingProc = &__glStdValidatePrevious;
}

void __ZIRCAStdLineSegment(GLContextRecord* ctx, VertexRecord* record)
{
    PipelineFields& p = ctx->pipe;
    VertexRecord* previous = p.stdPrevious;
    ctx->procs.stdLineProc(ctx, previous, record);
    p.stdPrevious = record;
    p.stdRingCurrent = previous;
}

void __ZIRCAStdLineLoopVertex(GLContextRecord* ctx, VertexRecord* record)
{
    PipelineFields& p = ctx->pipe;
    requestStippleRestart(ctx);
    ctx->procs.stdLineProc(ctx, record - 1, record);
    p.stdPrevious = record;
    p.stdRingCurrent = record + 1;
    ctx->procs.stdChainProc = &__ZIRCAStdLineSegment;
    ctx->procs.stdPendingProc = &__glStdValidateFirstAndPrevious;
}
