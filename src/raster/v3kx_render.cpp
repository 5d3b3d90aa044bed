// The render procedures of the chip types with the shared core that draw a whole batch through
// the vertex-data emitters, and the choice of those emitters. Each procedure brings the render
// class and the vertex format registers in line with what it will send, then sends the batch in
// one call when nothing in it needs clipping, or else each longest run of accepted primitives in
// one call; the clippers draw the pieces of the others through the set-up engine or host procedures.
#include "raster/v3kx_render.h"

#include "context/context.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "raster/vertex_emitters.h"
#include "setup/line_runs.h"
#include "setup/triangle_runs.h"

namespace {

// The class bits of the vertex render-mode register. A batch of the same class as the last one
// writes nothing.
void settleRenderClass(GLContextRecord* ctx, uint32_t wanted)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    if ((s.renderControl & RenderControlBits::classMask) == wanted)
        return;
    s.renderControl = (s.renderControl & ~RenderControlBits::classMask) | wanted;
    PacketWriter out = reserveState(ctx, 2);
    out.put(Reg::RenderControl, s.renderControl);
}

// The vertex-format and vertex-size registers, written together when the format changes.
void settleFormat(GLContextRecord* ctx, const VertexDataFormat& f)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    if (s.vertexFormat == f.format)
        return;
    s.vertexFormat = f.format;
    s.vertexSize = VertexSizeBits::words.with(s.vertexSize, f.words);
    PacketWriter out = reserveState(ctx, 4);
    out.put(Reg::VertexFormat, s.vertexFormat);
    out.put(Reg::VertexSize, s.vertexSize);
}

uint32_t triangleClass(const GLContextRecord* ctx)
{
    return ctx->state.enables.polygonSmooth ? RenderControlBits::smoothPolygons
                                            : RenderControlBits::triangles;
}

// The emitter of an entry, with its format settled.
VertexEmitProc settledEmitter(GLContextRecord* ctx, VertexEmitter entry, int32_t formatPair)
{
    settleFormat(ctx, ctx->raster.vertexDataFormats[formatPair]);
    return ctx->raster.vertexEmitters[entry];
}

// Triangles always send float colours: only smooth shading comes here.
VertexEmitProc triangleEmitter(GLContextRecord* ctx)
{
    settleRenderClass(ctx, triangleClass(ctx));
    return settledEmitter(ctx, EmitFloatColour, EmitFloatColour);
}

void renderTriangles(GLContextRecord* ctx, bool twoSided)
{
    const VertexEmitProc emit = triangleEmitter(ctx);
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (!twoSided && wholeBatch(ctx)) {
        emit(ctx, records, records + 1, ctx->pipe.vertexCount);
        return;
    }
    walkTriangleRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
        VertexRecord* run = records + 3 * first;
        BackColours colours(back, run, 3 * triangles);
        emit(ctx, run, run + 1, 3 * triangles);
    });
}

// Triangle strips and quad strips: triangle k is records k, k+1, k+2. Every run is a new strip for
// the chip.
void renderStrip(GLContextRecord* ctx, bool twoSided)
{
    const VertexEmitProc emit = triangleEmitter(ctx);
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (!twoSided && wholeBatch(ctx)) {
        // The count comes from the triangles, so an unpaired last vertex of a quad strip is
        // never drawn.
        emit(ctx, records, records + 1, ctx->pipe.primitiveCount + 2);
        return;
    }
    walkTriangleRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
        VertexRecord* run = records + first;
        BackColours colours(back, run, triangles + 2);
        emit(ctx, run, run + 1, triangles + 2);
    });
}

// Fans and polygons: triangle k is the centre (record 0) with rim records k+1 and k+2; every run
// sends the centre again.
void renderFan(GLContextRecord* ctx, bool twoSided)
{
    const VertexEmitProc emit = triangleEmitter(ctx);
    VertexRecord* centre = ctx->pipe.vertexBuffer;
    VertexRecord* rim = centre + 1;
    if (!twoSided && wholeBatch(ctx)) {
        emit(ctx, centre, rim, ctx->pipe.vertexCount);
        return;
    }
    walkTriangleRuns(ctx, twoSided, [&](int32_t first, int32_t triangles, bool back) {
        BackColours colours(back, rim + first, triangles + 1, centre);
        emit(ctx, centre, rim + first, triangles + 2);
    });
}

// Lines whose colours cannot vary take one packed colour from the first vertex of each call.
bool coloursVary(const GLContextRecord* ctx) { return ctx->pipe.batchColoursVary != 0; }

}  // namespace

void __ZIRCAV3KXRenderTriangles(GLContextRecord* ctx) { renderTriangles(ctx, false); }
void __ZIRCAV3KXRenderTriangles_TwoSided(GLContextRecord* ctx) { renderTriangles(ctx, true); }
void __ZIRCAV3KXRenderStrip(GLContextRecord* ctx) { renderStrip(ctx, false); }
void __ZIRCAV3KXRenderStrip_TwoSided(GLContextRecord* ctx) { renderStrip(ctx, true); }
void __ZIRCAV3KXRenderFan(GLContextRecord* ctx) { renderFan(ctx, false); }
void __ZIRCAV3KXRenderFan_TwoSided(GLContextRecord* ctx) { renderFan(ctx, true); }

void __ZIRCAV3KXRenderLines(GLContextRecord* ctx)
{
    settleRenderClass(ctx, RenderControlBits::lines);
    const VertexEmitProc emit = coloursVary(ctx) ? settledEmitter(ctx, EmitFloatColour, 0)
                                                 : settledEmitter(ctx, EmitFlat, 1);
    VertexRecord* records = ctx->pipe.vertexBuffer;
    if (wholeBatch(ctx)) {
        emit(ctx, records, records + 1, ctx->pipe.vertexCount);
        return;
    }
    walkLineRuns<LineRecords::Pairs>(ctx, records, [&](VertexRecord* first, int32_t lines) {
        emit(ctx, first, first + 1, 2 * lines);
    });
}

namespace {

void renderLineStrip(GLContextRecord* ctx, VertexRecord* start, int32_t count)
{
    const VertexEmitProc emit = coloursVary(ctx) ? settledEmitter(ctx, EmitStripFloatColour, 0)
                                                 : settledEmitter(ctx, EmitStripFlat, 1);
    if (wholeBatch(ctx)) {
        emit(ctx, start, start + 1, count);
        return;
    }
    walkLineRuns<LineRecords::Strip>(ctx, start, [&](VertexRecord* first, int32_t segments) {
        emit(ctx, first, first + 1, segments + 1);
    });
}

}  // namespace

void __ZIRCAV3KXRenderLineStrip(GLContextRecord* ctx)
{
    settleRenderClass(ctx, RenderControlBits::lines);
    renderLineStrip(ctx, ctx->pipe.vertexBuffer, ctx->pipe.vertexCount);
}

void __ZIRCAV3KXRenderLineLoop(GLContextRecord* ctx)
{
    settleRenderClass(ctx, RenderControlBits::lines);
    const LoopRecords loop = lineLoopRecords(ctx);
    renderLineStrip(ctx, loop.start, loop.count);
}

// Points outside the view are not drawn; points are never clipped.
void __ZIRCAV3KXRenderPoints(GLContextRecord* ctx)
{
    settleRenderClass(ctx, RenderControlBits::points);
    const VertexEmitProc emit =
        coloursVary(ctx) ? settledEmitter(ctx, EmitPacked, 2) : settledEmitter(ctx, EmitFlat, 1);
    VertexRecord* records = ctx->pipe.vertexBuffer;
    const int32_t n = ctx->pipe.primitiveCount;
    if (ctx->pipe.batchUnclipped) {
        emit(ctx, records, records + 1, n);
        return;
    }
    int32_t i = 0;
    while (i < n) {
        if (records[i].clipCode != 0) {
            ++i;
            continue;
        }
        int32_t j = i + 1;
        while (j < n && records[j].clipCode == 0)
            ++j;
        emit(ctx, records + i, records + i + 1, j - i);
        i = j;
    }
}

void __ZIRCAV3KXPickEmitters(GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    const bool unit0 = e.textureUnits[0].texturingOn != 0;
    const bool unit1 = e.textureUnits[1].texturingOn != 0;
    const uint32_t texture = (unit0 ? 1u : 0u) + (unit1 ? 2u : 0u);
    const uint32_t base = texture * 16 + ((e.fog ? 2u : 0u) + (e.depthTest ? 1u : 0u)) * 4;
    const bool stipple = e.lineStipple != 0 && ctx->state.lineStipplePattern != 0xFFFF;
    const uint32_t colour = base + (ctx->pipe.alphaNeeded ? 3 : 2);
    const uint32_t flat = base;
    const uint32_t packed = base + 1;

    RasterFields& r = ctx->raster;
    r.vertexEmitters[EmitFloatColour] = v3kxEmitters[colour];
    r.vertexEmitters[EmitFlat] = v3kxEmitters[flat];
    r.vertexEmitters[EmitPacked] = v3kxEmitters[packed];
    r.vertexEmitters[EmitStripFloatColour] =
        stipple ? v3kxStippleEmitters[colour] : v3kxEmitters[colour];
    r.vertexEmitters[EmitStripFlat] = stipple ? v3kxStippleEmitters[flat] : v3kxEmitters[flat];
    r.vertexDataFormats[EmitFloatColour] = vertexDataFormatAt(colour);
    r.vertexDataFormats[EmitFlat] = vertexDataFormatAt(flat);
    r.vertexDataFormats[EmitPacked] = vertexDataFormatAt(packed);
}
