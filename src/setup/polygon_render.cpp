// The per-mode render procedures of the set-up engine path: each walks the triangles of a
// flushed batch, skips the culled ones, hands the ones that need clipping to the clipper and
// gives every longest run of accepted triangles to the batch renderer of its mode in one call.
// The two-sided forms also end a run where the facing changes and draw back faces with the
// back colours.
#include "pipeline/clipper.h"
#include "setup/vindo_render.h"
#include "state/lighting.h"

#include "context/context.h"

namespace {

// Points the colours of a span of records (and one record more, the hub of a fan) at their
// back colours while a back-facing run is drawn, and back at the front colours afterwards.
class BackColours {
public:
    BackColours(bool back, VertexRecord* first, int32_t count, VertexRecord* hub = nullptr)
        : first_(back ? first : nullptr), count_(back ? count : 0), hub_(back ? hub : nullptr)
    {
        for (int32_t i = 0; i < count_; ++i)
            first_[i].color = first_[i].backColor;
        if (hub_)
            hub_->color = hub_->backColor;
    }
    ~BackColours()
    {
        for (int32_t i = 0; i < count_; ++i)
            first_[i].color = first_[i].frontColor;
        if (hub_)
            hub_->color = hub_->frontColor;
    }
    BackColours(const BackColours&) = delete;
    BackColours& operator=(const BackColours&) = delete;

private:
    VertexRecord* first_;
    int32_t count_;
    VertexRecord* hub_;
};

// A back face is drawn with the back colours only while lighting computed them.
bool backColoured(const GLContextRecord* ctx, const PrimitiveDescriptor& d)
{
    return d.facing == 0 && ctx->state.enables.lighting && __glLightModelTwoSided(ctx);
}

bool accepted(const PrimitiveDescriptor& d) { return d.clipAnd == 0 && d.clipOr == 0; }

// The clipper draws the visible pieces in the colour and facing of the triangle they came from.
void clip(GLContextRecord* ctx, PrimitiveDescriptor* d)
{
    ctx->pipe.provokingVertex = d->provoking;
    ctx->pipe.clippedTriangleFacing = d->facing;
    __glClipTriangle(ctx, d, 3, d->clipOr);
}

// Walks the descriptors and calls draw(first descriptor index, triangles, back) for each run.
// With `twoSided` a run also ends where the facing changes.
template <typename Draw>
void walkRuns(GLContextRecord* ctx, bool twoSided, Draw draw)
{
    PrimitiveDescriptor* d = ctx->pipe.primitiveDescriptors;
    const int32_t n = ctx->pipe.primitiveCount;
    int32_t i = 0;
    while (i < n) {
        if (d[i].clipAnd != 0) {
            ++i;
        } else if (d[i].clipOr != 0) {
            clip(ctx, &d[i]);
            ++i;
        } else {
            int32_t j = i + 1;
            while (j < n && accepted(d[j]) && (!twoSided || d[j].facing == d[i].facing))
                ++j;
            draw(i, j - i, twoSided && backColoured(ctx, d[i]));
            i = j;
        }
    }
}

bool wholeBatch(const GLContextRecord* ctx)
{
    return ctx->pipe.primitiveCount == ctx->pipe.primitivesLeft;
}

void renderTriangles(GLContextRecord* ctx, bool twoSided)
{
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (!twoSided && wholeBatch(ctx)) {
        ctx->procs.triangleBatchProc(ctx, records, ctx->pipe.primitiveCount);
        return;
    }
    walkRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
        BackColours colours(back, records + 3 * first, 3 * triangles);
        ctx->procs.triangleBatchProc(ctx, records + 3 * first, triangles);
    });
}

// Triangle strips and quad strips: triangle k is records k, k+1, k+2. A back-facing run also
// moves the record after it, the colour record of a flat quad strip whose run ends inside a quad.
template <BatchRunProc ProcedureSlots::*Slot>
void renderStrip(GLContextRecord* ctx, bool twoSided)
{
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (!twoSided && wholeBatch(ctx)) {
        // The count comes from the triangles, so an unpaired last vertex of a quad strip is
        // never drawn.
        (ctx->procs.*Slot)(ctx, records, ctx->pipe.primitiveCount + 2);
        return;
    }
    walkRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
        BackColours colours(back, records + first, triangles + 3);
        (ctx->procs.*Slot)(ctx, records + first, triangles + 2);
    });
}

// Polygons and fans: triangle k is the hub (record 0) with rim records k+1 and k+2.
template <FanRunProc ProcedureSlots::*Slot>
void renderFan(GLContextRecord* ctx, bool twoSided)
{
    VertexRecord* hub = ctx->pipe.vertexBuffer;
    VertexRecord* rim = hub + 1;
    if (!twoSided && wholeBatch(ctx)) {
        (ctx->procs.*Slot)(ctx, hub, rim, ctx->pipe.primitiveCount + 2);
        return;
    }
    walkRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
        BackColours colours(back, rim + first, triangles + 2, hub);
        (ctx->procs.*Slot)(ctx, hub, rim + first, triangles + 2);
    });
}

// Quads come as pairs of descriptors, the halves (0, 1, 2) and (0, 2, 3) of each quad. Whole
// quads go in runs; a quad with a culled or clipped half goes half by half through the single
// triangle slot. Under two-sided lighting a quad whose halves face differently goes half by half
// too: its fourth vertex is lit for one face only.
void renderQuads(GLContextRecord* ctx, bool twoSided)
{
    VertexRecord* records = ctx->pipe.vertexBuffer;
    PrimitiveDescriptor* d = ctx->pipe.primitiveDescriptors;
    const int32_t quads = ctx->pipe.primitiveCount / 2;
    if (!twoSided && wholeBatch(ctx)) {
        ctx->procs.quadBatchProc(ctx, records, 4 * quads);
        return;
    }
    const bool lit = ctx->state.enables.lighting != 0;
    auto whole = [&](int32_t q) {
        const PrimitiveDescriptor& h0 = d[2 * q];
        const PrimitiveDescriptor& h1 = d[2 * q + 1];
        return accepted(h0) && accepted(h1) && (!twoSided || !lit || h0.facing == h1.facing);
    };
    int32_t q = 0;
    while (q < quads) {
        if (whole(q)) {
            int32_t r = q + 1;
            while (r < quads && whole(r) && (!twoSided || d[2 * r].facing == d[2 * q].facing))
                ++r;
            BackColours colours(twoSided && backColoured(ctx, d[2 * q]), records + 4 * q,
                                4 * (r - q));
            ctx->procs.quadBatchProc(ctx, records + 4 * q, 4 * (r - q));
            q = r;
            continue;
        }
        for (PrimitiveDescriptor* h = &d[2 * q]; h != &d[2 * q + 2]; ++h) {
            if (h->clipAnd != 0)
                continue;
            ctx->pipe.provokingVertex = h->provoking;
            ctx->pipe.clippedTriangleFacing = h->facing;
            if (h->clipOr != 0) {
                __glClipTriangle(ctx, h, 3, h->clipOr);
                continue;
            }
            const bool back = twoSided && backColoured(ctx, *h);
            BackColours a(back, h->a, 1), b(back, h->b, 1), c(back, h->c, 1),
                provoking(back, h->provoking, 1);
            ctx->procs.triangleProc(ctx, h->a, h->b, h->c, ctx->pipe.triangleSetups);
        }
        ++q;
    }
}

}  // namespace

void __ZIRCAVindoRenderTriangles(GLContextRecord* ctx) { renderTriangles(ctx, false); }
void __ZIRCAVindoRenderTrianglesTwoSided(GLContextRecord* ctx) { renderTriangles(ctx, true); }

void __ZIRCAVindoRenderTriangleStrip(GLContextRecord* ctx)
{
    renderStrip<&ProcedureSlots::triangleStripBatchProc>(ctx, false);
}
void __ZIRCAVindoRenderTriangleStripTwoSided(GLContextRecord* ctx)
{
    renderStrip<&ProcedureSlots::triangleStripBatchProc>(ctx, true);
}
void __ZIRCAVindoRenderQuadStrip(GLContextRecord* ctx)
{
    renderStrip<&ProcedureSlots::quadStripBatchProc>(ctx, false);
}
void __ZIRCAVindoRenderQuadStripTwoSided(GLContextRecord* ctx)
{
    renderStrip<&ProcedureSlots::quadStripBatchProc>(ctx, true);
}

void __ZIRCAVindoRenderQuads(GLContextRecord* ctx) { renderQuads(ctx, false); }
void __ZIRCAVindoRenderQuadsTwoSided(GLContextRecord* ctx) { renderQuads(ctx, true); }

void __ZIRCAVindoRenderPolygon(GLContextRecord* ctx)
{
    renderFan<&ProcedureSlots::polygonBatchProc>(ctx, false);
}
void __ZIRCAVindoRenderPolygonTwoSided(GLContextRecord* ctx)
{
    renderFan<&ProcedureSlots::polygonBatchProc>(ctx, true);
}
void __ZIRCAVindoRenderTriangleFan(GLContextRecord* ctx)
{
    renderFan<&ProcedureSlots::triangleFanBatchProc>(ctx, false);
}
void __ZIRCAVindoRenderTriangleFanTwoSided(GLContextRecord* ctx)
{
    renderFan<&ProcedureSlots::triangleFanBatchProc>(ctx, true);
}
