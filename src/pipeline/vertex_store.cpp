// The store and fill procedures of every vertex format, and their selection.
#include "pipeline/vertex_store.h"

#include <cstring>
#include <utility>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/vertex_batch.h"
#include "state/lighting.h"
#include "texture/texture_state.h"

namespace {

// glFrontFace mode: the facing comes from the facet normal.
constexpr uint32_t facetNormalFacing = 0x85D0;

// Words are copied as bit patterns, without conversion.
template <uint32_t Format>
void copyAttributes(const PipelineFields& p, const GLStateFields& s, VertexRecord* r)
{
    // The format is tested at compile time, so each instance holds just its own copies. An
    // attribute outside the format is not cleared: the record keeps what its last use left there.
    if constexpr ((Format & VertexFormat::Color) != 0) {
        std::memcpy(r->frontColor, s.currentColor, sizeof r->frontColor);
    }
    // The length here is that of the current normal, while the other copies take the length of the
    // record's field.
    if constexpr ((Format & VertexFormat::Normal) != 0) {
        std::memcpy(r->normal, p.currentNormal, sizeof p.currentNormal);
    }
    if constexpr ((Format & VertexFormat::FacetNormal) != 0) {
        std::memcpy(r->facetNormal, p.currentFacetNormal, sizeof r->facetNormal);
    }
    if constexpr ((Format & VertexFormat::Unit0) != 0) {
        std::memcpy(r->texCoord[0], p.currentTexCoord[0], sizeof r->texCoord[0]);
    }
    if constexpr ((Format & VertexFormat::Unit1) != 0) {
        std::memcpy(r->texCoord[1], p.currentTexCoord[1], sizeof r->texCoord[1]);
    }
}

// A polygon mode other than GL_FILL, as the polygon state holds it now: the re-pick flag may
// still describe the modes before a glPolygonMode of the same display list.
bool polygonModesNotFill(const GLContextRecord* ctx)
{
    return ctx->state.polygonModeFront != GL_FILL || ctx->state.polygonModeBack != GL_FILL;
}

}  // namespace

// The coordinates are the caller's and may be unaligned.
template <uint32_t Format, int N>
void __glStoreVertex(GLContextRecord* ctx, const float* coords)
{
    PipelineFields& p = ctx->pipe;
    // A full batch is flushed only when one more vertex arrives, so passing 1 is true: the
    // primitive does continue.
    if (p.vertexCount == batchFlushCount) {
        __glFlushVertexBatch(ctx, 1);
    }
    // The pointer must be read after the flush, which moves it back behind the carried records, to
    // slot 2 for a strip.
    VertexRecord* r = p.vertexWritePointer;
    ++p.vertexWritePointer;
    ++p.vertexCount;
    // Each coordinate count sets its own bit and the bits gather: vertices of two and of four
    // coordinates together give 1 | 4 = 5.
    p.vertexSizeBits |= N == 2 ? 1u : N == 3 ? 2u : 4u;
    // Coordinates not given take the GL defaults, so (3, 4) is stored as (3, 4, 0, 1).
    std::memcpy(r->object, coords, N * sizeof(float));
    if constexpr (N < 3)
        r->object[2] = 0.0f;
    if constexpr (N < 4)
        r->object[3] = 1.0f;
    // Records are reused from batch to batch, so marks such as VertexHas::Window from the last use
    // have to go.
    r->has = 0;
    r->edgeFlag = p.vertexEdgeFlag;
    copyAttributes<Format>(p, ctx->state, r);
}

// Gives count records from firstNewVertex on the same current attributes. Positions, the has bits
// and the vertex count are left alone, and count is not checked against the buffer.
template <uint32_t Format>
void __glFillVertexAttribs(GLContextRecord* ctx, int32_t count)
{
    // Without attributes only the edge flags are left, and only polygon modes draw edges.
    if constexpr (Format == 0) {
        if (!polygonModesNotFill(ctx))
            return;
    }
    PipelineFields& p = ctx->pipe;
    VertexRecord* r = p.vertexBuffer + p.firstNewVertex;
    for (int32_t i = 0; i < count; ++i, ++r) {
        copyAttributes<Format>(p, ctx->state, r);
        r->edgeFlag = p.vertexEdgeFlag;
    }
}

namespace {

// The sequence runs upward from 0, so a format value is also its index: entry 5 of storeTable<3>
// is __glStoreVertex<5, 3>.
template <int N, uint32_t... F>
constexpr std::array<VertexProc, VertexFormat::Count>
storeTable(std::integer_sequence<uint32_t, F...>)
{
    return {&__glStoreVertex<F, N>...};
}

template <uint32_t... F>
constexpr std::array<VertexFillProc, VertexFormat::Count>
fillTable(std::integer_sequence<uint32_t, F...>)
{
    return {&__glFillVertexAttribs<F>...};
}

using AllFormats = std::make_integer_sequence<uint32_t, VertexFormat::Count>;

bool unitTextures(const GLContextRecord* ctx, int unit)
{
    return ctx->state.enables.textureUnits[unit].texturingOn != 0;
}

}  // namespace

constexpr std::array<VertexProc, VertexFormat::Count> vertexStoreTable2 =
    storeTable<2>(AllFormats{});
constexpr std::array<VertexProc, VertexFormat::Count> vertexStoreTable3 =
    storeTable<3>(AllFormats{});
constexpr std::array<VertexProc, VertexFormat::Count> vertexStoreTable4 =
    storeTable<4>(AllFormats{});
constexpr std::array<VertexFillProc, VertexFormat::Count> vertexFillTable = fillTable(AllFormats{});

// Turns the current state into flags, a format and the store procedures of that format. The
// procedures do not look at the enables again, so a change to state read here takes effect on
// stored attributes only after another call. sphereMapNeedsNormal is an input and must be up to
// date beforehand.
void __glSelectVertexProcs(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    const bool unit0 = unitTextures(ctx, 0);
    const bool unit1 = unitTextures(ctx, 1);
    const bool lodPerTriangle =
        __glUnitWantsTriangleLod(ctx, 0) || __glUnitWantsTriangleLod(ctx, 1);

    p.texturingOn = unit0 || unit1;
    p.lightTwoSided = __glLightModelTwoSided(ctx) ? 1 : 0;
    p.lightingOn = e.lighting;
    p.colorMaterialOn = e.colorMaterial && e.lighting;
    p.polygonOffsetOn = e.polygonOffsetPoint || e.polygonOffsetLine || e.polygonOffsetFill;
    p.batchNeedsLod = lodPerTriangle;

    // Each attribute is added at most once, so the sum works as a bit mask and as a table index.
    uint32_t format = 0;
    if (unit1)
        format += VertexFormat::Unit1;
    if (unit0)
        format += VertexFormat::Unit0;
    if (e.lighting || p.sphereMapNeedsNormal)
        format += VertexFormat::Normal;
    if (s.frontFaceMode == facetNormalFacing)
        format += VertexFormat::FacetNormal;
    // Lighting without colour material is the one case that leaves the current colour out. With
    // unit 0 textured as well, the format is then at least Unit0 + Normal.
    if (!e.lighting || e.colorMaterial)
        format += VertexFormat::Color;
    p.vertexFormat = format;

    // All three start cleared, so failing the test below leaves no fast path on from an earlier
    // selection.
    p.fastPathFlags[FastSimplePoints] = 0;
    p.fastPathFlags[FastSimpleLines] = 0;
    p.fastPathFlags[FastSmoothFill] = 0;
    // A single unit that wants its level of detail per triangle, or one face not in GL_FILL, rules
    // out all three.
    if (isV3KXCore(ctx->life.chipType) && driverOptions.v3DisableHostIn == 0 && !lodPerTriangle &&
        !polygonModesNotFill(ctx)) {
        p.fastPathFlags[FastSimplePoints] = !e.pointSmooth && s.pointSizeInteger == 1;
        p.fastPathFlags[FastSimpleLines] = !e.lineSmooth && s.lineWidthInteger == 1;
        p.fastPathFlags[FastSmoothFill] = s.shadeModel == GL_SMOOTH;
    }

    // The index is the coordinate count less two.
    p.storeProcs[0] = vertexStoreTable2[format];
    p.storeProcs[1] = vertexStoreTable3[format];
    p.storeProcs[2] = vertexStoreTable4[format];
}
