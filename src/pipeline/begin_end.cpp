// glBegin and glEnd on the host path, and the begin procedures that choose, for the first
// glBegin of a batch, how its mode is flushed and rendered and whether the batch may stay open.
#include "context/context.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/batch_modes.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_batch.h"
#include "pipeline/vertex_copy.h"
#include "platform/current_context.h"
#include "raster/v3kx_render.h"
#include "setup/vindo_render.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "texture/texture_state.h"

namespace {

using BeginProc = uint8_t (*)(GLContextRecord* ctx);

// The renderers of the triangle modes: through vertex data on the shared core, through the set-up
// engine, each one-sided and two-sided. A mode without vertex-data renderers has none.
struct TriangleRenderers {
    BatchRenderProc vertexData, vertexDataTwoSided;
    uint32_t kind;
    BatchRenderProc setupEngine, setupEngineTwoSided;
};

constexpr TriangleRenderers triangleRenderers[6] = {
    {&__ZIRCAV3KXRenderTriangles, &__ZIRCAV3KXRenderTriangles_TwoSided, tagOf(Reg::StartTriangles),
     &__ZIRCAVindoRenderTriangles, &__ZIRCAVindoRenderTrianglesTwoSided},
    {&__ZIRCAV3KXRenderStrip, &__ZIRCAV3KXRenderStrip_TwoSided, tagOf(Reg::StartTriangleStrip),
     &__ZIRCAVindoRenderTriangleStrip, &__ZIRCAVindoRenderTriangleStripTwoSided},
    {&__ZIRCAV3KXRenderFan, &__ZIRCAV3KXRenderFan_TwoSided, tagOf(Reg::StartTriangleFan),
     &__ZIRCAVindoRenderTriangleFan, &__ZIRCAVindoRenderTriangleFanTwoSided},
    {nullptr, nullptr, 0, &__ZIRCAVindoRenderQuads, &__ZIRCAVindoRenderQuadsTwoSided},
    {&__ZIRCAV3KXRenderStrip, &__ZIRCAV3KXRenderStrip_TwoSided, tagOf(Reg::StartTriangleStrip),
     &__ZIRCAVindoRenderQuadStrip, &__ZIRCAVindoRenderQuadStripTwoSided},
    {&__ZIRCAV3KXRenderFan, &__ZIRCAV3KXRenderFan_TwoSided, tagOf(Reg::StartPolygon),
     &__ZIRCAVindoRenderPolygon, &__ZIRCAVindoRenderPolygonTwoSided},
};

struct LineRenderers {
    BatchRenderProc vertexData;
    uint32_t kind;
    BatchRenderProc setupEngine;
};

constexpr LineRenderers lineRenderers[3] = {
    {&__ZIRCAV3KXRenderLines, tagOf(Reg::StartLines), &__ZIRCAVindoRenderLines},
    {&__ZIRCAV3KXRenderLineLoop, tagOf(Reg::StartLineStrip), &__ZIRCAVindoRenderLineLoop},
    {&__ZIRCAV3KXRenderLineStrip, tagOf(Reg::StartLineStrip), &__ZIRCAVindoRenderLineStrip},
};

bool setupEngineInUse() { return driverOptions.setupEngineInUse != 0; }

bool unitWantsLod(const GLContextRecord* ctx)
{
    return __glUnitWantsTriangleLod(ctx, 0) || __glUnitWantsTriangleLod(ctx, 1);
}

void installStoreProcs(PipelineFields& p)
{
    for (int n = 0; n < 3; ++n)
        p.vertexProcs[n] = p.storeProcs[n];
}

void installOutsideProcs(PipelineFields& p)
{
    p.vertexProcs[0] = &__glStdTransformVertex2;
    p.vertexProcs[1] = &__glStdTransformVertex3;
    p.vertexProcs[2] = &__glStdTransformVertex4;
}

// On chip type 10 the per-unit level-of-detail flags are set by validation alone; a begin that
// chose before them would render the first batch without level words.
void settleLevelOfDetail(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (ctx->life.chipType != ChipV3KX)
        return;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    if (unitWantsLod(ctx) != (p.batchNeedsLod != 0)) {
        ctx->procs.stateChangeProc(ctx);
        installStoreProcs(p);
    }
}

template <uint32_t Mode>
uint8_t batchBegin(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    p.batchFlushProc = batchModes[Mode].flush;
    // The two-sided renderers split runs where the facing changes whether lighting is on or not;
    // they take the back colours only while it is.
    const bool twoSided = p.lightTwoSided != 0;
    if constexpr (Mode == GL_POINTS) {
        p.primitiveDescriptors = p.generalDescriptors;
        if (p.fastPathFlags[FastSimplePoints] != 0) {
            p.pointRenderProc = &__ZIRCAV3KXRenderPoints;
            p.v3kxPrimitiveKind = tagOf(Reg::StartPoints);
        } else {
            p.pointRenderProc = &__glRenderPointBatch;
        }
    } else if constexpr (Mode <= GL_LINE_STRIP) {
        const LineRenderers& r = lineRenderers[Mode - GL_LINES];
        p.primitiveDescriptors = p.generalDescriptors;
        if (p.fastPathFlags[FastSimpleLines] != 0) {
            p.lineRenderProc = r.vertexData;
            p.v3kxPrimitiveKind = r.kind;
        } else if (setupEngineInUse()) {
            p.lineRenderProc = r.setupEngine;
        }
    } else {
        settleLevelOfDetail(ctx);
        p.batchNeedsLod = unitWantsLod(ctx);
        const TriangleRenderers& r = triangleRenderers[Mode - GL_TRIANGLES];
        if (p.fastPathFlags[FastSmoothFill] != 0 && r.vertexData != nullptr) {
            p.triangleRenderProc = twoSided ? r.vertexDataTwoSided : r.vertexData;
            p.v3kxPrimitiveKind = r.kind;
        } else if (setupEngineInUse()) {
            p.triangleRenderProc = twoSided ? r.setupEngineTwoSided : r.setupEngine;
        } else {
            // An earlier begin may have put a vertex-data renderer here.
            p.triangleRenderProc = p.pickedTriangleRenderProc;
        }
        if (p.polygonOffsetOn != 0 || p.batchNeedsLod != 0) {
            p.triangleRenderProc = &__glRenderTriangleBatchOffset;
        }
    }
    return batchModes[Mode].staysOpen;
}

constexpr BeginProc batchBeginProcs[10] = {
    &batchBegin<GL_POINTS>,       &batchBegin<GL_LINES>,     &batchBegin<GL_LINE_LOOP>,
    &batchBegin<GL_LINE_STRIP>,   &batchBegin<GL_TRIANGLES>, &batchBegin<GL_TRIANGLE_STRIP>,
    &batchBegin<GL_TRIANGLE_FAN>, &batchBegin<GL_QUADS>,     &batchBegin<GL_QUAD_STRIP>,
    &batchBegin<GL_POLYGON>,
};

bool anyUnitTextures(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn != 0 || e.textureUnits[1].texturingOn != 0;
}

// Lighting and texture generation read the modelview's inverse; bring it up to date first.
void refreshModelviewInverse(GLContextRecord* ctx)
{
    if (!ctx->state.enables.lighting && !anyUnitTextures(ctx))
        return;
    const MatrixEntry* modelview = ctx->state.matrices.currentModelview;
    if (modelview != nullptr && modelview->inverseState != InverseState::Valid) {
        __glMatrixChanged(ctx);
    }
}

void applyColorMaterial(GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    if (e.lighting && e.colorMaterial && ctx->procs.colorMaterialProc != nullptr) {
        ctx->procs.colorMaterialProc(ctx, ctx->state.currentColor);
    }
}

void flushOpenBatch(GLContextRecord* ctx)
{
    __glFlushVertexBatch(ctx, 0);
    ctx->pipe.batchOpen = 0;
}

// A glBegin of the open batch's mode joins the batch when there is room: line strips, loops and
// polygons record where the new one starts, and a loop first repeats the last position as the
// separator that its driver skips. FALSE when the batch was flushed instead.
bool joinOpenBatch(GLContextRecord* ctx, uint32_t mode)
{
    PipelineFields& p = ctx->pipe;
    const bool loop = mode == GL_LINE_LOOP;
    if (!loop && mode != GL_LINE_STRIP && mode != GL_POLYGON)
        return true;
    const int32_t roomLimit = loop ? 32 : 33;
    if (p.vertexCount > roomLimit || p.subPrimitiveCount >= maxSubPrimitives) {
        flushOpenBatch(ctx);
        return false;
    }
    if (loop) {
        if (p.vertexCount < 1)
            return true;
        __glCopyVertex(p.vertexWritePointer, p.vertexWritePointer - 1);
        ++p.vertexWritePointer;
        ++p.vertexCount;
    }
    p.subPrimitiveStarts[p.subPrimitiveCount] = p.vertexCount;
    ++p.subPrimitiveCount;
    return true;
}

void openBatchVertices(PipelineFields& p)
{
    installStoreProcs(p);
    p.insideBeginEnd = 1;
    p.batchVerticesActive = 1;
}

void beginStandard(GLContextRecord* ctx, uint32_t mode)
{
    PipelineFields& p = ctx->pipe;
    installOutsideProcs(p);
    p.batchVerticesActive = 0;
    applyColorMaterial(ctx);
    refreshModelviewInverse(ctx);
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    p.insideBeginEnd = 1;
    ctx->procs.stdBeginProcs[mode](ctx);
}

void beginBatch(GLContextRecord* ctx, uint32_t mode)
{
    PipelineFields& p = ctx->pipe;
    openBatchVertices(p);
    p.batchMode = mode;
    p.vertexSizeBits = 0;
    p.batchColourChanged = 0;
    p.batchOpen = batchBeginProcs[mode](ctx);
    refreshModelviewInverse(ctx);
}

}  // namespace

void __glOpenBatchPrimitive(GLContextRecord* ctx, uint32_t mode)
{
    PipelineFields& p = ctx->pipe;
    if (p.batchOpen)
        flushOpenBatch(ctx);
    openBatchVertices(p);
    p.batchMode = mode;
    p.vertexSizeBits = 0;
    p.batchColourChanged = 0;
    batchBeginProcs[mode](ctx);
    p.batchOpen = 0;
    refreshModelviewInverse(ctx);
}

void __glEndBatchPrimitive(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    installOutsideProcs(p);
    p.batchVerticesActive = 0;
    applyColorMaterial(ctx);
    p.insideBeginEnd = 0;
}

void __glCloseBatchPrimitive(GLContextRecord* ctx)
{
    __glFlushVertexBatch(ctx, 0);
    __glEndBatchPrimitive(ctx);
}

void __glBeginPrimitive(GLContextRecord* ctx, uint32_t mode)
{
    PipelineFields& p = ctx->pipe;
    if (p.batchOpen) {
        if (p.batchMode != mode) {
            flushOpenBatch(ctx);
        } else if (joinOpenBatch(ctx, mode)) {
            openBatchVertices(p);
            return;
        } else {
            beginBatch(ctx, mode);
            return;
        }
    }
    if (p.batchPathAllowed) {
        beginBatch(ctx, mode);
    } else {
        beginStandard(ctx, mode);
    }
}

void __glEndPrimitive(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (p.batchVerticesActive) {
        if (p.batchOpen) {
            __glDropIncompleteTail(ctx);
        } else {
            __glFlushVertexBatch(ctx, 0);
        }
        installOutsideProcs(p);
        p.batchVerticesActive = 0;
        applyColorMaterial(ctx);
    } else {
        ctx->procs.stdEndProc(ctx);
    }
    p.insideBeginEnd = 0;
}

void STDCALL glBegin(GLenum mode)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Even between glBegin and glEnd a bad mode is an error.
    if (mode > GL_POLYGON) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (ctx->pipe.insideBeginEnd)
        return;
    __glBeginPrimitive(ctx, mode);
}

void STDCALL glEnd()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || !ctx->pipe.insideBeginEnd)
        return;
    __glEndPrimitive(ctx);
}
