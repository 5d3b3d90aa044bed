// The standard path's primitives: each vertex is transformed as it arrives, kept in a small ring
// of records, and handed on as soon as it completes a point, a triangle or a polygon piece. Each
// mode is a small state machine of assembly steps in the chain slot; a step rotates the pointers
// to the records that later triangles still use instead of moving records. Lines are assembled
// elsewhere; this file holds the point, triangle and polygon modes, their End procedures, the
// procedures that complete records before a material change, and the rectangle.
#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_copy.h"
#include "raster/point_size.h"
#include "state/facet_normal.h"
#include "state/matrix.h"

namespace {

constexpr uint32_t facetNormalFrontFace = 0x85D0;
// The diagonal of a polygon longer than the ring is hidden where its pieces join.
constexpr int32_t lastRingRecord = stdRingRecords - 1;
// Bits 4 and 5 of the general-mode word, which one application needs at 2 for rectangles.
constexpr uint32_t rectangleModeMask = 0x30;
constexpr uint32_t rectangleModeBits = 0x20;

void noChain(GLContextRecord*, VertexRecord*) {}
void nothingPending(GLContextRecord*) {}

PipelineFields& pipeOf(GLContextRecord* ctx) { return ctx->pipe; }
VertexRecord* ring(GLContextRecord* ctx, int32_t i) { return ctx->pipe.stdRing + i; }

// The record just filled takes its edge flag, and the next vertex goes into the record after it.
void store(GLContextRecord* ctx, VertexRecord* v, uint32_t edge)
{
    v->edgeFlag = edge;
    ctx->pipe.stdRingCurrent = v + 1;
}

uint32_t givenEdgeFlag(const GLContextRecord* ctx) { return ctx->pipe.currentEdgeFlag; }

// Every independent triangle restarts the host stipple and the chip's line state.
void restartMarks(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    p.lineStippleBit = 0;
    p.lineStippleRepeat = 0;
    ctx->shadow.registerShadow->stippleRestart |= StippleRestartBits::request;
}

// In the facet-normal front-face mode the facing of a standard-path primitive comes from the
// facet normal stored with its provoking vertex, by the test the batch pipeline uses.
void facetFacing(GLContextRecord* ctx, VertexRecord* provoking, bool affine)
{
    ctx->pipe.clippedTriangleFacing = __glFacetNormalFacesFront(ctx, provoking, affine) ? 1 : 0;
}

bool facetMode(const GLContextRecord* ctx)
{
    return ctx->state.frontFaceMode == facetNormalFrontFace;
}

void clipTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    if (facetMode(ctx)) {
        const bool affine = a->clip[3] == 1.0f && b->clip[3] == 1.0f && c->clip[3] == 1.0f;
        facetFacing(ctx, ctx->pipe.provokingVertex, affine);
    }
    ctx->procs.stdClipTriangleProc(ctx, a, b, c);
}

// A polygon piece of count consecutive ring records from the first.
void drawPolygon(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    if (facetMode(ctx)) {
        bool affine = true;
        for (int32_t i = 0; i < count; ++i)
            affine = affine && first[i].clip[3] == 1.0f;
        facetFacing(ctx, first, affine);
    }
    ctx->procs.stdPolygonProc(ctx, first, count);
}

// Issues one triangle whose last vertex is v, in the order given, which keeps the winding.
void triangle(GLContextRecord* ctx, VertexRecord* v, VertexRecord* a, VertexRecord* b,
              VertexRecord* c)
{
    restartMarks(ctx);
    ctx->pipe.provokingVertex = v;
    clipTriangle(ctx, a, b, c);
}

// A primitive of the standard path draws with every vertex's own colour and divides by w,
// whatever the last batch left in these flags.
void openPrimitive(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    p.batchColoursVary = 1;
    p.compositeIsAffine = 0;
    p.stdRingCurrent = p.stdRing;
}

void completeFor(GLContextRecord* ctx, VertexRecord* v)
{
    const uint32_t needs = ctx->pipe.colorVertexNeeds;
    if ((v->has & needs) != needs)
        v->validate(ctx, v, needs);
}

// The strip steps: the record that fell out of use takes the next vertex.
void stripShift(GLContextRecord* ctx, VertexRecord* v)
{
    PipelineFields& p = ctx->pipe;
    p.stdRingCurrent = p.stdOlder;
    p.stdOlder = p.stdPrevious;
    p.stdPrevious = v;
}

// ---- Points ----

template <int N>
void pointVertex(GLContextRecord* ctx, VertexRecord* v, const GLfloat* coords)
{
    for (int k = 0; k < N; ++k)
        v->object[k] = coords[k];
    v->has = VertexHas::Clip;
    v->validate = ctx->procs.validateVertexProcs[N - 2];
    const float* c = v->clip;
    const float w = c[3];
    for (int k = 0; k < 3; ++k) {
        if (!(c[k] >= -w && c[k] <= w))
            return;
    }
    const uint32_t planes = ctx->state.enables.clipPlaneEnables;
    if (planes != 0 && __glClipTestUserPlanes(ctx, v, planes) != 0)
        return;
    v->clipCode = 0;
    const PipelineFields& p = ctx->pipe;
    for (int k = 0; k < 3; ++k)
        v->normal[k] = p.currentNormal[k];
    for (int k = 0; k < 4; ++k)
        v->frontColor[k] = ctx->state.currentColor[k];
    for (int unit = 0; unit < 2; ++unit) {
        for (int k = 0; k < 4; ++k)
            v->texCoord[unit][k] = p.currentTexCoord[unit][k];
    }
    const uint32_t needs = p.vertexNeeds | VertexHas::FrontColor | VertexHas::Window;
    v->validate(ctx, v, needs);
    // A fogged point reads its factor, which needs the eye coordinates.
    if ((p.vertexNeeds & VertexHas::Fog) != 0) {
        if ((v->has & VertexHas::Eye) == 0)
            v->validate(ctx, v, VertexHas::Eye);
        v->fog = ctx->procs.fogFactorProc(ctx, v);
    }
    ctx->procs.pointProc(ctx, v);
}

template <int N>
void transformVertex(GLContextRecord* ctx, const GLfloat* coords)
{
    VertexRecord* v = ctx->pipe.stdRingCurrent;
    const MatrixRecord& composite = ctx->state.matrices.currentModelview->composite;
    if constexpr (N == 2)
        composite.pointTransform2(v->clip, coords, &composite);
    if constexpr (N == 3)
        composite.pointTransform3(v->clip, coords, &composite);
    if constexpr (N == 4)
        composite.pointTransform4(v->clip, coords, &composite);
    ctx->procs.vertexStageProcs[N - 2](ctx, v, coords);
}

void installDefaultStages(ProcedureSlots& procs)
{
    procs.vertexStageProcs[0] = &__glStdVertex2;
    procs.vertexStageProcs[1] = &__glStdVertex3;
    procs.vertexStageProcs[2] = &__glStdVertex4;
}

void endChain(GLContextRecord* ctx)
{
    ctx->procs.stdChainProc = &noChain;
    ctx->procs.stdPendingProc = &nothingPending;
    ctx->procs.stdEndProc = &__glStdEndDefault;
}

template <ChainProc First>
void beginRing(GLContextRecord* ctx)
{
    openPrimitive(ctx);
    ctx->procs.stdChainProc = First;
    ctx->procs.stdPendingProc = &__glStdValidateRing;
}

bool anyUnitTextures(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn != 0 || e.textureUnits[1].texturingOn != 0;
}

}  // namespace

// ---- Vertex procedures outside a batch ----

void __glStdTransformVertex2(GLContextRecord* ctx, const GLfloat* coords)
{
    transformVertex<2>(ctx, coords);
}

void __glStdTransformVertex3(GLContextRecord* ctx, const GLfloat* coords)
{
    transformVertex<3>(ctx, coords);
}

void __glStdTransformVertex4(GLContextRecord* ctx, const GLfloat* coords)
{
    transformVertex<4>(ctx, coords);
}

void __glStdPointVertex2(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords)
{
    pointVertex<2>(ctx, record, coords);
}

void __glStdPointVertex3(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords)
{
    pointVertex<3>(ctx, record, coords);
}

void __glStdPointVertex4(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords)
{
    pointVertex<4>(ctx, record, coords);
}

// ---- Begin procedures ----

void __glStdBeginPoints(GLContextRecord* ctx)
{
    openPrimitive(ctx);
    ProcedureSlots& procs = ctx->procs;
    procs.stdChainProc = &noChain;
    procs.stdPendingProc = &nothingPending;
    procs.stdEndProc = &__glStdEndPoints;
    for (int n = 0; n < 3; ++n)
        procs.vertexStageProcs[n] = procs.stdPointVertexProcs[n];
    // The glBegin validated with the triangle word; points need their own set-up.
    if (ctx->state.renderMode == GL_RENDER)
        __ZIRCAWriteWidePointSetup(ctx);
}

void __glStdBeginTriangles(GLContextRecord* ctx) { beginRing<&__glStdTrianglesVertex0>(ctx); }
void __glStdBeginTriangleStrip(GLContextRecord* ctx) { beginRing<&__glStdStripVertex0>(ctx); }
void __glStdBeginTriangleFan(GLContextRecord* ctx) { beginRing<&__glStdFanVertex0>(ctx); }
void __glStdBeginQuads(GLContextRecord* ctx) { beginRing<&__glStdQuadsVertex0>(ctx); }
void __glStdBeginQuadStrip(GLContextRecord* ctx) { beginRing<&__glStdQuadStripVertex0>(ctx); }

void __glStdBeginPolygon(GLContextRecord* ctx)
{
    beginRing<&__glStdPolygonVertex>(ctx);
    ctx->procs.stdEndProc = &__glStdEndPolygon;
}

// ---- Chain steps ----

void __glStdTrianglesVertex0(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, givenEdgeFlag(ctx));
    ctx->procs.stdChainProc = &__glStdTrianglesVertex1;
}

void __glStdTrianglesVertex1(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, givenEdgeFlag(ctx));
    ctx->procs.stdChainProc = &__glStdTrianglesVertex2;
}

void __glStdTrianglesVertex2(GLContextRecord* ctx, VertexRecord* v)
{
    v->edgeFlag = givenEdgeFlag(ctx);
    triangle(ctx, v, v, ring(ctx, 0), ring(ctx, 1));
    ctx->pipe.stdRingCurrent = ring(ctx, 0);
    ctx->procs.stdChainProc = &__glStdTrianglesVertex0;
}

void __glStdStripVertex0(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->pipe.stdOlder = v;
    ctx->procs.stdChainProc = &__glStdStripVertex1;
}

void __glStdStripVertex1(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->pipe.stdPrevious = v;
    ctx->procs.stdPendingProc = &__glStdValidateLastTwo;
    ctx->procs.stdChainProc = &__glStdStripTriangleEven;
}

void __glStdStripTriangleEven(GLContextRecord* ctx, VertexRecord* v)
{
    PipelineFields& p = pipeOf(ctx);
    v->edgeFlag = 1;
    triangle(ctx, v, v, p.stdOlder, p.stdPrevious);
    stripShift(ctx, v);
    ctx->procs.stdChainProc = &__glStdStripTriangleOdd;
}

void __glStdStripTriangleOdd(GLContextRecord* ctx, VertexRecord* v)
{
    PipelineFields& p = pipeOf(ctx);
    v->edgeFlag = 1;
    triangle(ctx, v, v, p.stdPrevious, p.stdOlder);
    stripShift(ctx, v);
    ctx->procs.stdChainProc = &__glStdStripTriangleEven;
}

void __glStdFanVertex0(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->procs.stdChainProc = &__glStdFanVertex1;
}

void __glStdFanVertex1(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->pipe.stdPrevious = v;
    ctx->procs.stdPendingProc = &__glStdValidateFirstAndPrevious;
    ctx->procs.stdChainProc = &__glStdFanVertexN;
}

void __glStdFanVertexN(GLContextRecord* ctx, VertexRecord* v)
{
    PipelineFields& p = pipeOf(ctx);
    v->edgeFlag = 1;
    triangle(ctx, v, v, ring(ctx, 0), p.stdPrevious);
    p.stdRingCurrent = p.stdPrevious;
    p.stdPrevious = v;
}

void __glStdQuadsVertex0(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, givenEdgeFlag(ctx));
    ctx->procs.stdChainProc = &__glStdQuadsVertex1;
}

void __glStdQuadsVertex1(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, givenEdgeFlag(ctx));
    ctx->procs.stdChainProc = &__glStdQuadsVertex2;
}

void __glStdQuadsVertex2(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, givenEdgeFlag(ctx));
    ctx->procs.stdChainProc = &__glStdQuadsVertex3;
}

// The quad splits along the diagonal from its second to its fourth vertex, which carries a
// cleared edge flag in both halves.
void __glStdQuadsVertex3(GLContextRecord* ctx, VertexRecord* v)
{
    VertexRecord* r0 = ring(ctx, 0);
    VertexRecord* r1 = ring(ctx, 1);
    VertexRecord* r2 = ring(ctx, 2);
    v->edgeFlag = givenEdgeFlag(ctx);
    const uint32_t savedFlag = r1->edgeFlag;
    r1->edgeFlag = 0;
    triangle(ctx, v, v, r0, r1);
    r1->edgeFlag = savedFlag;
    v->edgeFlag = 0;
    clipTriangle(ctx, v, r1, r2);
    ctx->pipe.stdRingCurrent = r0;
    ctx->procs.stdChainProc = &__glStdQuadsVertex0;
}

void __glStdQuadStripVertex0(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->pipe.stdOldest = v;
    ctx->procs.stdChainProc = &__glStdQuadStripVertex1;
}

void __glStdQuadStripVertex1(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->pipe.stdOlder = v;
    ctx->procs.stdChainProc = &__glStdQuadStripVertex2;
}

void __glStdQuadStripVertex2(GLContextRecord* ctx, VertexRecord* v)
{
    store(ctx, v, 1);
    ctx->pipe.stdPrevious = v;
    ctx->procs.stdPendingProc = &__glStdValidateLastThree;
    ctx->procs.stdChainProc = &__glStdQuadStripVertex3;
}

void __glStdQuadStripVertex3(GLContextRecord* ctx, VertexRecord* v)
{
    PipelineFields& p = pipeOf(ctx);
    VertexRecord* prev = p.stdPrevious;
    VertexRecord* older = p.stdOlder;
    VertexRecord* oldest = p.stdOldest;
    v->edgeFlag = 1;
    restartMarks(ctx);
    p.provokingVertex = v;
    older->edgeFlag = 0;
    clipTriangle(ctx, prev, oldest, older);
    prev->edgeFlag = 0;
    older->edgeFlag = 1;
    clipTriangle(ctx, prev, older, v);
    prev->edgeFlag = 1;
    p.stdRingCurrent = oldest;
    p.stdOldest = prev;
    p.stdOlder = v;
    ctx->procs.stdPendingProc = &__glStdValidateQuadStripPair;
    ctx->procs.stdChainProc = &__glStdQuadStripVertex2;
}

// A polygon longer than the ring is drawn in pieces of 99 vertices that share its first vertex;
// the joining edges are hidden.
void __glStdPolygonVertex(GLContextRecord* ctx, VertexRecord* v)
{
    PipelineFields& p = pipeOf(ctx);
    v->edgeFlag = givenEdgeFlag(ctx);
    VertexRecord* last = ring(ctx, lastRingRecord);
    if (v != last) {
        p.stdRingCurrent = v + 1;
        return;
    }
    VertexRecord* beforeLast = last - 1;
    const uint32_t savedFlag = beforeLast->edgeFlag;
    beforeLast->edgeFlag = 0;
    VertexRecord* first = ring(ctx, 0);
    drawPolygon(ctx, first, lastRingRecord);
    beforeLast->edgeFlag = savedFlag;
    __glCopyVertex(ring(ctx, 1), beforeLast);
    __glCopyVertex(ring(ctx, 2), last);
    first->edgeFlag = 0;
    p.stdRingCurrent = ring(ctx, 3);
}

// ---- End procedures ----

void __glStdEndPolygon(GLContextRecord* ctx)
{
    PipelineFields& p = pipeOf(ctx);
    const int32_t count = static_cast<int32_t>(p.stdRingCurrent - p.stdRing);
    if (count >= 3) {
        drawPolygon(ctx, ring(ctx, 0), count);
    }
    endChain(ctx);
}

void __glStdEndPoints(GLContextRecord* ctx)
{
    installDefaultStages(ctx->procs);
    endChain(ctx);
}

// Vertices that did not complete a primitive are dropped.
void __glStdEndDefault(GLContextRecord* ctx)
{
    ctx->procs.stdChainProc = &noChain;
    ctx->procs.stdPendingProc = &nothingPending;
}

// ---- Pending procedures: the records later primitives still use, lit with the old material ----

void __glStdValidateRing(GLContextRecord* ctx)
{
    PipelineFields& p = pipeOf(ctx);
    for (VertexRecord* v = p.stdRing; v < p.stdRingCurrent; ++v)
        completeFor(ctx, v);
}

void __glStdValidateFirstAndPrevious(GLContextRecord* ctx)
{
    completeFor(ctx, ring(ctx, 0));
    completeFor(ctx, ctx->pipe.stdPrevious);
}

void __glStdValidatePrevious(GLContextRecord* ctx) { completeFor(ctx, ctx->pipe.stdPrevious); }

void __glStdValidateLastTwo(GLContextRecord* ctx)
{
    completeFor(ctx, ctx->pipe.stdPrevious);
    completeFor(ctx, ctx->pipe.stdOlder);
}

void __glStdValidateLastThree(GLContextRecord* ctx)
{
    completeFor(ctx, ctx->pipe.stdPrevious);
    completeFor(ctx, ctx->pipe.stdOlder);
    completeFor(ctx, ctx->pipe.stdOldest);
}

void __glStdValidateQuadStripPair(GLContextRecord* ctx)
{
    completeFor(ctx, ctx->pipe.stdOlder);
    completeFor(ctx, ctx->pipe.stdOldest);
}

// ---- The rectangle: always one four-vertex polygon of the standard path ----

void __glStdRectangle(GLContextRecord* ctx, const GLfloat* const corners[4])
{
    PipelineFields& p = pipeOf(ctx);
    // With the coprocessor, rectangles are its own; the host pickers never ran for this path.
    if (p.insideBeginEnd != 0 || driverOptions.orbexPresent == 1)
        return;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    const MatrixEntry* mv = ctx->state.matrices.currentModelview;
    if ((ctx->state.enables.lighting != 0 || anyUnitTextures(ctx)) &&
        mv->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
    RegisterShadow* shadow = ctx->shadow.registerShadow;
    const bool softimage = driverOptions.supportSoftimage != 0;
    const uint32_t savedMode = shadow->generalMode & rectangleModeMask;
    if (softimage) {
        shadow->generalMode = (shadow->generalMode & ~rectangleModeMask) | rectangleModeBits;
        PacketWriter out = reserveData(ctx, 2);
        out.put(Reg::GeneralMode, shadow->generalMode);
    }
    ctx->procs.stdBeginProcs[GL_POLYGON](ctx);
    const MatrixRecord& composite = ctx->state.matrices.currentModelview->composite;
    for (int i = 0; i < 4; ++i) {
        VertexRecord* v = p.stdRingCurrent;
        composite.pointTransform2(v->clip, corners[i], &composite);
        ctx->procs.vertexStageProcs[0](ctx, v, corners[i]);
    }
    ctx->procs.stdEndProc(ctx);
    if (softimage) {
        shadow->generalMode = (shadow->generalMode & ~rectangleModeMask) | savedMode;
        PacketWriter out = reserveData(ctx, 2);
        out.put(Reg::GeneralMode, shadow->generalMode);
    }
}
