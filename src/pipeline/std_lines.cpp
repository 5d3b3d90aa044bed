// The standard path's line modes: the Begin procedures that install the line chain, the first
// vertex of a pair and of a loop, and the loop's End with its closing segment.
#include "context/context.h"
#include "gl/enums.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "raster/line_segments.h"
#include "state/matrix.h"

namespace {

void noChain(GLContextRecord*, VertexRecord*) {}
void nothingPending(GLContextRecord*) {}

enum class Mode { Lines, Strip, Loop };

template <Mode M>
void beginLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    p.stdRingCurrent = p.stdRing;
    if constexpr (M == Mode::Lines)
        procs.stdChainProc = &__glStdLinesFirstVertex;
    if constexpr (M == Mode::Strip)
        procs.stdChainProc = &__ZIRCAStdLineStripVertex;
    if constexpr (M == Mode::Loop) {
        procs.stdChainProc = &__glStdLineLoopFirstVertex;
        procs.stdEndProc = &__glStdEndLineLoop;
    }
    procs.stdPendingProc = &__glStdValidateRing;
    if constexpr (M != Mode::Lines) {
        p.lineStippleBit = 0;
        p.lineStippleRepeat = 0;
    }
    const GLEnableFlags& e = ctx->state.enables;
    const bool unitOn = e.textureUnits[0].texturingOn != 0 || e.textureUnits[1].texturingOn != 0;
    if ((e.lighting != 0 || unitOn) &&
        ctx->state.matrices.currentModelview->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
    // A standard-path line may vary in colour and divides by w whatever the last batch held, and
    // its registers must follow the line word, not the triangle word the glBegin validated.
    p.batchColoursVary = 1;
    p.compositeIsAffine = 0;
    if (ctx->state.renderMode == GL_RENDER)
        __glValidateLineState(ctx);
}

}  // namespace

void __glStdBeginLines(GLContextRecord* ctx) { beginLines<Mode::Lines>(ctx); }
void __glStdBeginLineStrip(GLContextRecord* ctx) { beginLines<Mode::Strip>(ctx); }
void __glStdBeginLineLoop(GLContextRecord* ctx) { beginLines<Mode::Loop>(ctx); }

void __glStdLinesFirstVertex(GLContextRecord* ctx, VertexRecord* record)
{
    ctx->pipe.stdRingCurrent = record + 1;
    ctx->procs.stdChainProc = &__ZIRCAStdLinesSecondVertex;
}

void __glStdLineLoopFirstVertex(GLContextRecord* ctx, VertexRecord* record)
{
    ctx->pipe.stdRingCurrent = record + 1;
    ctx->procs.stdChainProc = &__ZIRCAStdLineLoopVertex;
}

void __glStdEndLineLoop(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    // The segment procedure is installed once the loop has two vertices.
    if (procs.stdChainProc == &__ZIRCAStdLineSegment)
        procs.stdLineProc(ctx, p.stdPrevious, p.stdRing);
    procs.stdChainProc = &noChain;
    procs.stdPendingProc = &nothingPending;
    procs.stdEndProc = &__glStdEndDefault;
}
