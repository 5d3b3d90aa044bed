// The line pipeline: segment descriptors, the flushes of the three line modes with their carried
// records, the drivers for one line primitive and for merged strips and loops, the line word
// validation, the line stages and their pickers, the host line render procedure, the slope set-up
// of the general host line, and the line-mode drawing of triangle and quad strips.
#include "pipeline/line_pipeline.h"

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_copy.h"
#include "raster/line_segments.h"
#include "raster/v3kx_render.h"
#include "setup/vindo_render.h"

namespace {

// Takes the line vertices buffered in ctx->pipe through to drawn segments. A flush chooses the
// descriptor builder, and the run function then goes through transform, set-up, window conversion,
// marking, lighting and rendering, largely by way of procedure slots that the two stage pickers
// fill beforehand. The stages share counts, buffer pointers and loop flags in the pipe fields, so
// their order matters. After drawing, a full strip or loop leaves records behind for the next
// batch. The strip functions at the end draw the outlines of triangles and quads from triangle
// descriptors, through the same segment procedure.
void emptyStage(GLContextRecord*) {}

void runStage(GLContextRecord* ctx, StageProc stage)
{
    if (stage != nullptr)
        stage(ctx);
}

void requestStippleRestart(GLContextRecord* ctx)
{
    ctx->shadow.registerShadow->stippleRestart |= StippleRestartBits::request;
}

bool anyTextureUnitOn(const GLContextRecord* ctx)
{
    const TextureUnitEnables* u = ctx->state.enables.textureUnits;
    return u[0].texturingOn != 0 || u[1].texturingOn != 0;
}

bool twoSidedLit(const GLContextRecord* ctx)
{
    return ctx->state.enables.lighting != 0 && ctx->pipe.lightTwoSided != 0;
}

bool sharedCore(uint32_t chip)
{
    return chip == ChipV3KX || chip == ChipVestrane4 || chip == ChipK5;
}

// ---- Descriptors ----------------------------------------------------------------------------

void describe(LineDescriptor& d, VertexRecord* a, VertexRecord* b)
{
    d.a = a;
    d.b = b;
    // Zero in clipOr means neither end is outside a plane; a bit left in clipAnd means both are
    // outside the same plane and nothing can show. Codes 1 and 2 give clipOr 3 and clipAnd 0: the
    // segment may cross the volume and has to be clipped.
    d.clipOr = a->clipCode | b->clipCode;
    d.clipAnd = a->clipCode & b->clipCode;
}

// Counts the clean segments into primitivesLeft; -1 when every segment lies outside one plane.
int32_t countSegments(PipelineFields& p, int32_t count)
{
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t i = 0; i < count; ++i) {
        const LineDescriptor& d = p.lineDescriptors[i];
        if (d.clipOr == 0)
            ++inside;
        if (d.clipAnd != 0)
            ++outside;
    }
    // Segments that need clipping fall in neither count. With one clean, one crossing and one
    // outside, the result is 1; with three crossing it is 0, which is not negative, so the batch
    // still goes on to drawing. A count of 0 gives -1.
    p.primitivesLeft = inside;
    return outside == count ? -1 : inside;
}

// ---- Flushes and drivers --------------------------------------------------------------------

// The steps over the whole batch; false when the batch ends after the transform.
bool transformLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    requestStippleRestart(ctx);
    __glValidateLineState(ctx);
    // The pre-stage may replace the render procedure and lineUnclippedSkipAllowed, as
    // __glPickLinePipeline does, so it has to run before that flag is read below.
    runStage(ctx, ctx->procs.linePreStageProc);
    if (ctx->procs.transformStageProc == nullptr)
        return false;
    const uint32_t codes = ctx->procs.transformStageProc(ctx);
    // A non-zero upper half ends the batch; the lower half only decides whether clipping can be
    // skipped. 0x00000004 goes on with batchUnclipped 0, 0x00040004 stops here.
    if ((codes >> 16) != 0)
        return false;
    p.batchUnclipped = (codes & 0xFFFFu) == 0 ? p.lineUnclippedSkipAllowed : 0;
    ClipStageProc userClip = ctx->procs.userClipStageProc;
    if (userClip != nullptr && userClip(ctx) != 0)
        p.batchUnclipped = 0;
    return true;
}

// The set-up, window and marking stages of one primitive; false when it lies wholly outside.
bool prepareLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    // In an unclipped batch the set-up stage is left out and no descriptors are built. The render
    // procedure then has to work from the vertex records, and the marking stage below, which reads
    // descriptors, is left out too.
    if (p.batchUnclipped == 0) {
        if (p.setupStageProc(ctx) < 0)
            return false;
    } else {
        p.primitivesLeft = p.primitiveCount;
    }
    runStage(ctx, ctx->procs.lineWindowStageProc);
    if (p.batchUnclipped == 0)
        runStage(ctx, ctx->procs.lineLightingNeedStageProc);
    return true;
}

// Nothing is drawn here; the callers run lineRenderProc themselves once lighting is finished.
void lightAndRender(GLContextRecord* ctx)
{
    runStage(ctx, ctx->procs.lightingStageProc);
    __ZIRCAClearVertexAlpha(ctx);
}

void carryRecord(PipelineFields& p, int32_t slot, int32_t from)
{
    __glCopyVertex(p.vertexBuffer + slot, p.vertexBuffer + from);
}

// carried is the number of records kept at the front of the buffer. Storing it in firstNewVertex
// lets the next flush tell old records from new ones; the loop code takes a value other than 0 as
// a loop already begun.
void restart(PipelineFields& p, int32_t carried)
{
    p.vertexCount = carried;
    p.firstNewVertex = carried;
    p.subPrimitiveCount = 1;
    p.subPrimitiveStarts[0] = 0;
}

uint32_t loopFlags(bool firstHere, bool endsHere)
{
    return (firstHere ? 1u : 0u) | (endsHere ? 2u : 0u);
}

// Four records give 4 segments with both flags, 3 with either one alone and 2 with none. Without
// bit 0 the step from record 0 to record 1 is no edge of the loop. The result must agree with what
// __glBuildLineLoopDescriptors writes, since later stages walk the array by this count.
int32_t loopSegments(int32_t records, uint32_t flags)
{
    return ((flags & 1) != 0 ? records - 1 : records - 2) + ((flags & 2) != 0 ? 1 : 0);
}

// The merged strips (Loops false) or loops of one batch, each drawn with its own records,
// counts and descriptors. A loop after the first is preceded by the separator record of its
// glBegin, which belongs to no loop.
template <bool Loops>
void runMergedLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (!transformLines(ctx))
        return;
    const int32_t count = p.subPrimitiveCount;
    // The entry past the last start acts as an end mark, so the array needs room for it. Loops add
    // 1 because the length below takes off a separator for each loop, and the last has none after
    // it: starts 0 and 4 with 7 vertices give an end of 8 and two loops of 3.
    p.subPrimitiveStarts[count] = p.vertexCount + (Loops ? 1 : 0);

    struct Saved {
        VertexRecord* buffer;
        int32_t vertexCount;
        int32_t firstNewVertex;
        LineDescriptor* descriptors;
        uint32_t flags;
    };
    const Saved saved = {p.vertexBuffer, p.vertexCount, p.firstNewVertex, p.lineDescriptors,
                         p.lineLoopFlags};
    struct Piece {
        int32_t records, primitives, left;
        LineDescriptor* descriptors;
        uint32_t flags;
        bool draw;
    };
    // Set-up results are kept per piece because lighting runs between set-up and drawing. Skipped
    // pieces stay zeroed, and a record count of 0 keeps them out of the second pass. count must
    // not exceed maxSubPrimitives.
    Piece pieces[maxSubPrimitives] = {};

    LineDescriptor* next = saved.descriptors;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t start = p.subPrimitiveStarts[k];
        const int32_t n = p.subPrimitiveStarts[k + 1] - start - (Loops ? 1 : 0);
        if (n <= 1)
            continue;
        p.vertexBuffer = saved.buffer + start;
        p.vertexCount = n;
        p.lineDescriptors = next;
        p.primitiveCount = n - 1;
        if constexpr (Loops) {
            const bool last = k == count - 1;
            // Only the first loop can have begun in an earlier batch, and only the last can go on
            // into the next one; loops in between have both flags.
            p.lineLoopFlags =
                loopFlags(saved.firstNewVertex == 0 || k > 0, !(p.batchFull != 0 && last));
            p.primitiveCount = loopSegments(n, p.lineLoopFlags);
        }
        const bool draw = prepareLines(ctx);
        pieces[k] = {n, p.primitiveCount, p.primitivesLeft, next, p.lineLoopFlags, draw};
        next += p.primitiveCount;
    }

    p.vertexBuffer = saved.buffer;
    p.vertexCount = saved.vertexCount;
    // Lighting runs once over the whole buffer, after the pieces have marked their vertices and
    // before any is drawn, which is why the full buffer and count are put back first.
    lightAndRender(ctx);
    bool rendered = false;
    for (int32_t k = 0; k < count; ++k) {
        const Piece& piece = pieces[k];
        if (piece.records <= 1 || !piece.draw)
            continue;
        if (rendered)
            p.firstNewVertex = 0;
        p.vertexBuffer = saved.buffer + p.subPrimitiveStarts[k];
        p.vertexCount = piece.records;
        p.primitiveCount = piece.primitives;
        p.primitivesLeft = piece.left;
        p.lineDescriptors = piece.descriptors;
        p.lineLoopFlags = piece.flags;
        p.lineRenderProc(ctx);
        rendered = true;
    }
    // The flush still needs the batch-wide values after this: it finds the records to carry by
    // their index from the start of the buffer.
    p.vertexBuffer = saved.buffer;
    p.vertexCount = saved.vertexCount;
    p.firstNewVertex = saved.firstNewVertex;
    p.lineDescriptors = saved.descriptors;
    p.lineLoopFlags = saved.flags;
}

// ---- Line-mode strips -----------------------------------------------------------------------

// A back-facing triangle under two-sided lighting draws its edges in the back colours.
struct FaceColours {
    VertexRecord* v[4];
    bool on;
    FaceColours(GLContextRecord* ctx, PrimitiveDescriptor& d, bool twoSidedTwin)
        : v{d.a, d.b, d.c, d.provoking}, on(twoSidedTwin && d.facing == 0 && twoSidedLit(ctx))
    {
        if (on) {
            for (VertexRecord* r : v)
                r->color = r->backColor;
        }
    }
    // The front colours are put back when the object goes out of scope, because neighbouring
    // triangles share these records and may face the other way. A record listed twice, as corner
    // and provoking vertex, does no harm in either loop.
    ~FaceColours()
    {
        if (on) {
            for (VertexRecord* r : v)
                r->color = r->frontColor;
        }
    }
};

void edge(GLContextRecord* ctx, const PrimitiveDescriptor& d, VertexRecord* from, VertexRecord* to)
{
    if (d.clipOr != 0)
        __glClipLineLazy(ctx, from, to);
    else
        ctx->procs.lineSegmentProc(ctx, from, to);
}

// Edges of one triangle: bit 0 a-b, bit 1 b-c, bit 2 a-c.
void drawEdges(GLContextRecord* ctx, PrimitiveDescriptor& d, uint32_t edges, bool twoSidedTwin)
{
    FaceColours colours(ctx, d, twoSidedTwin);
    ctx->pipe.provokingVertex = d.provoking;
    if ((edges & 1) != 0)
        edge(ctx, d, d.a, d.b);
    if ((edges & 2) != 0)
        edge(ctx, d, d.b, d.c);
    if ((edges & 4) != 0)
        edge(ctx, d, d.a, d.c);
}

bool anyClipped(const PipelineFields& p, int32_t step)
{
    for (int32_t i = 0; i < p.primitiveCount; i += step) {
        if (p.primitiveDescriptors[i].clipOr != 0)
            return true;
    }
    return false;
}

template <bool TwoSided>
void renderStripLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (anyClipped(p, 2)) {
        __glRenderTriangleBatchOffset(ctx);
        return;
    }
    requestStippleRestart(ctx);
    __glValidateLineState(ctx);
    PrimitiveDescriptor* d = p.primitiveDescriptors;
    const int32_t count = p.primitiveCount;
    // The loop reads d[i + 1], so the array needs one descriptor beyond count. Marking it rejected
    // makes the last triangle draw all its edges.
    d[count].clipAnd = 1;  // no triangle follows the last
    for (int32_t i = 0; i < count; ++i) {
        if (d[i].clipAnd != 0)
            continue;
        const bool nextCulled = d[i + 1].clipAnd != 0;
        // Each triangle leaves the edge it shares with the next one to that one, and draws it
        // itself only when the next is culled. Even triangles draw a-b and b-c, odd ones b-c and
        // a-c. Two visible triangles get masks 3 and 7: five edges, none twice.
        uint32_t edges = (i & 1) == 0 ? 0x3u : 0x6u;
        if (nextCulled)
            edges |= (i & 1) == 0 ? 0x4u : 0x1u;
        drawEdges(ctx, d[i], edges, TwoSided);
    }
}

template <bool TwoSided>
void renderQuadStripLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (anyClipped(p, 2)) {
        __glRenderTriangleBatchOffset(ctx);
        return;
    }
    requestStippleRestart(ctx);
    __glValidateLineState(ctx);
    PrimitiveDescriptor* d = p.primitiveDescriptors;
    const int32_t count = p.primitiveCount & ~1;
    for (int32_t q = 0; q < count; q += 2) {
        // The a-c edge of a quad's first triangle is the diagonal and is left out. Two visible
        // quads draw 2, 1, 2 and 2 edges, the seven lines of the figure.
        if (d[q].clipAnd == 0)
            drawEdges(ctx, d[q], 0x3u, TwoSided);
        if (d[q + 1].clipAnd == 0) {
            // The edge the next quad's first triangle would draw is drawn here when that
            // triangle is culled, or when no quad follows.
            const bool nextCulled = q + 2 >= count || d[q + 2].clipAnd != 0;
            drawEdges(ctx, d[q + 1], nextCulled ? 0x6u : 0x2u, TwoSided);
        }
    }
}

// ---- Pickers --------------------------------------------------------------------------------

StageProc lightingNeedStage(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    if (e.lighting != 0 || e.fog != 0 || anyTextureUnitOn(ctx))
        return &__glMarkLinesForLighting;
    return &emptyStage;
}

struct ModeRenderers {
    BatchRenderProc vertexData;
    uint32_t kind;
    BatchRenderProc setupEngine;
};

ModeRenderers renderersOf(uint32_t mode)
{
    switch (mode) {
    case GL_LINE_LOOP:
        return {&__ZIRCAV3KXRenderLineLoop, tagOf(Reg::StartLineStrip),
                &__ZIRCAVindoRenderLineLoop};
    case GL_LINE_STRIP:
        return {&__ZIRCAV3KXRenderLineStrip, tagOf(Reg::StartLineStrip),
                &__ZIRCAVindoRenderLineStrip};
    default:
        return {&__ZIRCAV3KXRenderLines, tagOf(Reg::StartLines), &__ZIRCAVindoRenderLines};
    }
}

}  // namespace

int32_t __glBuildLineDescriptors(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const int32_t count = p.vertexCount / 2;
    for (int32_t i = 0; i < count; ++i)
        describe(p.lineDescriptors[i], p.vertexBuffer + 2 * i, p.vertexBuffer + 2 * i + 1);
    return countSegments(p, count);
}

int32_t __glBuildLineStripDescriptors(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const int32_t count = p.vertexCount - 1;
    for (int32_t i = 0; i < count; ++i)
        describe(p.lineDescriptors[i], p.vertexBuffer + i, p.vertexBuffer + i + 1);
    return countSegments(p, count);
}

int32_t __glBuildLineLoopDescriptors(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    VertexRecord* r = p.vertexBuffer;
    int32_t count = 0;
    // Without bit 0, record 0 is the loop's first vertex kept from an earlier batch.
    for (int32_t i = (p.lineLoopFlags & 1) != 0 ? 0 : 1; i + 1 < p.vertexCount; ++i)
        describe(p.lineDescriptors[count++], r + i, r + i + 1);
    // The closing segment runs from the last record back to record 0, which is the loop's first
    // vertex with or without bit 0. Four records with only this flag give 1-2, 2-3 and 3-0.
    if ((p.lineLoopFlags & 2) != 0)
        describe(p.lineDescriptors[count++], r + p.vertexCount - 1, r);
    return countSegments(p, count);
}

void __glFlushLines(GLContextRecord* ctx, int32_t)
{
    PipelineFields& p = ctx->pipe;
    p.lineDescriptors = p.lineDescriptorArray;
    p.lineLoopFlags = 0;
    if (p.vertexCount >= 2) {
        p.primitiveCount = p.vertexCount / 2;
        p.setupStageProc = &__glBuildLineDescriptors;
        __glRunLinePipeline(ctx);
    }
    p.vertexCount = 0;
    p.firstNewVertex = 0;
}

void __glFlushLineStrip(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    p.lineDescriptors = p.lineDescriptorArray;
    p.lineLoopFlags = 0;
    if (p.vertexCount >= 2) {
        p.setupStageProc = &__glBuildLineStripDescriptors;
        if (p.subPrimitiveCount > 1) {
            __glRunLineStripPipeline(ctx);
        } else {
            p.primitiveCount = p.vertexCount - 1;
            __glRunLinePipeline(ctx);
        }
    }
    if (full != 0 && p.vertexCount >= 1) {
        // The last vertex drawn becomes record 0, so the first segment of the next batch joins on
        // without a gap. This must wait until the run is over, as it writes over a record of the
        // batch.
        carryRecord(p, 0, p.vertexCount - 1);
        restart(p, 1);
    } else {
        restart(p, 0);
    }
}

void __glFlushLineLoop(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    p.lineDescriptors = p.lineDescriptorArray;
    const bool merged = p.subPrimitiveCount > 1;
    if (p.vertexCount >= 2) {
        p.setupStageProc = &__glBuildLineLoopDescriptors;
        if (merged) {
            __glRunLineLoopPipeline(ctx);
        } else {
            // A loop of v0 to v5 split after v3 goes as follows. The first batch has flags 1 and
            // draws three segments up to v3. v0 and v3 are kept, the next batch holds v0, v3, v4,
            // v5 with flags 2, and draws v3-v4, v4-v5 and v5-v0.
            p.lineLoopFlags = loopFlags(p.firstNewVertex == 0, p.batchFull == 0);
            p.primitiveCount = loopSegments(p.vertexCount, p.lineLoopFlags);
            __glRunLinePipeline(ctx);
        }
    }
    if (full != 0 && p.vertexCount >= 2) {
        // Slot 0 keeps, or gets, the first vertex of the loop that goes on; slot 1 the last
        // vertex drawn.
        carryRecord(p, 1, p.vertexCount - 1);
        // In a merged batch record 0 belongs to the first loop, so the start of the last loop is
        // fetched; otherwise record 0 is already the right vertex.
        if (merged)
            carryRecord(p, 0, p.subPrimitiveStarts[p.subPrimitiveCount - 1]);
        restart(p, 2);
    } else {
        restart(p, 0);
    }
}

void __glRunLinePipeline(GLContextRecord* ctx)
{
    if (!transformLines(ctx) || !prepareLines(ctx))
        return;
    lightAndRender(ctx);
    ctx->pipe.lineRenderProc(ctx);
}

void __glRunLineStripPipeline(GLContextRecord* ctx) { runMergedLines<false>(ctx); }
void __glRunLineLoopPipeline(GLContextRecord* ctx) { runMergedLines<true>(ctx); }

void __glValidateLineState(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const uint32_t chip = ctx->life.chipType;
    uint32_t word = p.modeWord;
    // Gouraud shading is switched on only when the colours in the batch differ; a single colour
    // gives the same picture flat.
    if (ctx->state.shadeModel == GL_SMOOTH && p.batchColoursVary != 0) {
        word |= ModeBit::Gouraud | ModeBit::ColorUnit;
    } else {
        word &= ~(ModeBit::Gouraud | ModeBit::ColorUnit);
        if (sharedCore(chip))
            word |= ModeBit::ColorUnit;
    }
    if (ctx->state.enables.lineSmooth != 0) {
        if (chip == ChipVestrane2)
            word |= ModeBit::LineTexture;
        word |= ModeBit::Antialias | ModeBit::ColorUnit | ModeBit::HostRaster;
    } else {
        word &= ~(ModeBit::LineTexture | ModeBit::Antialias);
        if (p.hostLinePath != 0)
            word |= ModeBit::HostRaster;
    }
    if (word != p.validModeWord)
        __glValidateState(ctx, &word);
}

void __glValidateLineStateSetup(GLContextRecord* ctx)
{
    requestStippleRestart(ctx);
    __glValidateLineState(ctx);
}

void __glMarkLinesForLighting(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (int32_t i = 0; i < p.primitiveCount; ++i) {
        const LineDescriptor& d = p.lineDescriptors[i];
        if (d.clipAnd != 0)
            continue;
        // The bit is added, not assigned: strip and loop segments share records, and other needs
        // may already be set.
        d.a->needs |= VertexHas::FrontColor;
        d.b->needs |= VertexHas::FrontColor;
    }
}

void __glPickLineStagesHost(GLContextRecord* ctx)
{
    ProcedureSlots& procs = ctx->procs;
    // __glRenderLineBatch reads descriptors, so set-up may not be skipped. The pre-stage chosen
    // below is empty and so changes none of these choices at a flush.
    ctx->pipe.lineUnclippedSkipAllowed = 0;
    procs.lineWindowStageProc = &__glWindowXYToFixed;
    procs.lineLightingNeedStageProc = lightingNeedStage(ctx);
    ctx->pipe.lineRenderProc = &__glRenderLineBatch;
    procs.linePreStageProc = &emptyStage;
}

void __glPickLineStagesVindo(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    p.lineUnclippedSkipAllowed = 0;
    if (p.hostLinePath == 0 && ctx->life.rgbaMode != 0 && !twoSidedLit(ctx) &&
        !anyTextureUnitOn(ctx))
        p.lineUnclippedSkipAllowed = 1;
    const bool hostXY =
        p.hostLinePath != 0 || (p.simpleSmoothLines != 0 && ctx->life.chipType == ChipVestrane2);
    procs.lineWindowStageProc = hostXY ? &__glWindowXYToFixed : &emptyStage;
    procs.lineLightingNeedStageProc = lightingNeedStage(ctx);
    p.lineRenderProc = &__glRenderLineBatch;
    // The render procedure set above is provisional: it depends on the batch's mode and on whether
    // its colours vary, so the pre-stage chooses anew for each batch.
    procs.linePreStageProc = &__glPickLinePipeline;
}

void __glPickLinePipeline(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const ModeRenderers r = renderersOf(p.batchMode);
    if (p.hostLinePath == 0) {
        const bool oneColourOrSmooth =
            ctx->state.shadeModel == GL_SMOOTH || p.batchColoursVary == 0;
        if (p.fastPathFlags[FastSimpleLines] != 0 && oneColourOrSmooth) {
            p.lineRenderProc = r.vertexData;
            p.v3kxPrimitiveKind = r.kind;
        } else {
            p.lineRenderProc = r.setupEngine;
        }
        return;
    }
    const uint32_t chip = ctx->life.chipType;
    // The one-colour antialiased strip takes a single colour for the whole strip, so any colour
    // variation (lighting and fog included) keeps it out.
    if (p.batchMode == GL_LINE_STRIP && p.simpleSmoothLines != 0 && p.batchColoursVary == 0 &&
        chip != ChipVestrane && chip != ChipVestrane2) {
        p.lineRenderProc = &__ZIRCARenderLines;
        p.lineUnclippedSkipAllowed = 1;
    } else {
        p.lineRenderProc = &__glRenderLineBatch;
        p.lineUnclippedSkipAllowed = 0;
    }
}

void __glRenderLineBatch(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const bool lines = p.batchMode == GL_LINES;
    for (int32_t i = 0; i < p.primitiveCount; ++i) {
        const LineDescriptor& d = p.lineDescriptors[i];
        if (d.clipAnd != 0)
            continue;
        if (d.clipOr == 0)
            ctx->procs.lineSegmentProc(ctx, d.a, d.b);
        else
            __glClipLineLazy(ctx, d.a, d.b);
        // Separate lines each start the stipple pattern afresh; along a strip or loop it runs on
        // from segment to segment.
        if (lines)
            requestStippleRestart(ctx);
    }
}

void __ZIRCALineSlopes(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, int32_t yMajor,
                       LineSlopeRecord* record)
{
    const GLStateFields& s = ctx->state;
    record->from = a;
    record->to = b;
    const int axis = yMajor != 0 ? 1 : 0;
    const double length = double(b->window[axis]) - double(a->window[axis]);
    // Steps are per unit of window distance along the major axis, in the direction from a to b.
    // From x 10 to x 4 with z from 0.2 to 0.8, inv is 1/6 and zStep 0.1. A zero length makes the
    // steps 0 in place of a division by zero.
    const double inv = length == 0.0 ? 0.0 : 1.0 / (length < 0.0 ? -length : length);
    auto step = [inv](double from, double to) { return static_cast<float>((to - from) * inv); };

    record->zStep = s.enables.depthTest != 0 ? step(a->window[2], b->window[2]) : 0.0f;
    if (s.enables.fog != 0) {
        record->fogStart = a->fog;
        record->fogStep = step(a->fog, b->fog);
    } else {
        record->fogStart = 0.0f;
        record->fogStep = 0.0f;
    }
    for (int k = 0; k < 4; ++k)
        record->colourStep[k] = s.shadeModel == GL_SMOOTH ? step(a->color[k], b->color[k]) : 0.0f;
    for (int unit = 0; unit < 2; ++unit) {
        const bool on = s.enables.textureUnits[unit].texturingOn != 0;
        constexpr int coords[3] = {0, 1, 3};  // s, t, q
        for (int k = 0; k < 3; ++k) {
            // Multiplied by invW the coordinates change linearly across the window, which the raw
            // ones do not under perspective. q gets the same factor, so that dividing by it at a
            // pixel recovers s and t.
            const double from = double(a->texCoord[unit][coords[k]]) * a->invW;
            const double to = double(b->texCoord[unit][coords[k]]) * b->invW;
            record->texStep[unit][k] = on ? step(from, to) : 0.0f;
        }
    }
}

void __ZIRCALineStartValues(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                            LineSlopeRecord* record)
{
    const GLStateFields& s = ctx->state;
    record->zStart = a->window[2];
    // In flat shading a line takes the colour of its second vertex, and the colour steps from
    // __ZIRCALineSlopes are then 0.
    const float* colour = s.shadeModel == GL_SMOOTH ? a->color : b->color;
    for (int k = 0; k < 4; ++k)
        record->colourStart[k] = colour[k];
    for (int unit = 0; unit < 2; ++unit) {
        if (s.enables.textureUnits[unit].texturingOn == 0)
            continue;
        constexpr int coords[3] = {0, 1, 3};
        for (int k = 0; k < 3; ++k)
            record->texStart[unit][k] =
                static_cast<float>(double(a->texCoord[unit][coords[k]]) * a->invW);
    }
}

// The template argument decides whether FaceColours may switch back-facing triangles to their back
// colours.
void __glRenderStripPolygonMode(GLContextRecord* ctx) { renderStripLines<false>(ctx); }
void __glRenderStripPolygonModeTwoSided(GLContextRecord* ctx) { renderStripLines<true>(ctx); }
void __glRenderQuadStripPolygonMode(GLContextRecord* ctx) { renderQuadStripLines<false>(ctx); }
void __glRenderQuadStripPolygonModeTwoSided(GLContextRecord* ctx)
{
    renderQuadStripLines<true>(ctx);
}
