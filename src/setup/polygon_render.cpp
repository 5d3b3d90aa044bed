// The per-mode render procedures of the set-up engine path: each walks the triangles of a
// flushed batch through the shared run splitter and gives every longest run of accepted triangles
// to the batch renderer of its mode in one call.
#include "setup/triangle_runs.h"
#include "setup/vindo_render.h"

#include "context/context.h"

namespace {

void renderTriangles(GLContextRecord* ctx, bool twoSided)
{
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (!twoSided && wholeBatch(ctx)) {
        ctx->procs.triangleBatchProc(ctx, records, ctx->pipe.primitiveCount);
        return;
    }
    walkTriangleRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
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
    walkTriangleRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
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
    walkTriangleRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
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
