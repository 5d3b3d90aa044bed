// The stages behind the vertex batch, stood in by what lets a test see the batch: each flush
// that reaches the pipeline keeps a copy of the records and the triangles the set-up stage
// assembles from them; the point and line flushes keep their records and empty the buffer.
#include <cstdlib>
#include <cstring>

#include "batch_fixture.h"
#include "driver/byte_tables.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_batch.h"
#include "pipeline/vertex_store.h"
#include "platform/current_context.h"
#include "raster/v3kx_render.h"
#include "setup/vindo_render.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "texture/texture_state.h"

BatchStandIns standIns;
constinit GLContextRecord nullContextRecord = {};
constinit DriverOptions driverOptions = {};

namespace {

SeenFlush seeFlush(GLContextRecord* ctx)
{
    const PipelineFields& p = ctx->pipe;
    SeenFlush f{p.batchMode,
                p.batchFull,
                p.vertexCount,
                p.firstNewVertex,
                p.primitiveCount,
                p.vertexSizeBits,
                {},
                {},
                {}};
    f.records.assign(p.vertexBuffer, p.vertexBuffer + p.vertexCount);
    f.subPrimitiveStarts.assign(p.subPrimitiveStarts, p.subPrimitiveStarts + p.subPrimitiveCount);
    return f;
}

void seeTriangles(GLContextRecord* ctx, SeenFlush& f, const VertexRecord* base)
{
    PipelineFields& p = ctx->pipe;
    if (!standIns.runSetupStage || p.setupStageProc(ctx) < 0)
        return;
    for (int i = 0; i < p.primitiveCount; ++i) {
        const PrimitiveDescriptor& d = p.primitiveDescriptors[i];
        f.triangles.push_back({static_cast<int>(d.a - base),
                               static_cast<int>(d.b - base),
                               static_cast<int>(d.c - base),
                               static_cast<int>(d.provoking - base),
                               {d.edgeFlags[0], d.edgeFlags[1], d.edgeFlags[2]}});
    }
}

void emptyBuffer(GLContextRecord* ctx)
{
    ctx->pipe.vertexCount = 0;
    ctx->pipe.firstNewVertex = 0;
    ctx->pipe.subPrimitiveStarts[0] = 0;
    ctx->pipe.subPrimitiveCount = 1;
}

// Like the flushes they stand for, these run the pipeline only when records wait.
void seeLineOrPointFlush(GLContextRecord* ctx)
{
    if (ctx->pipe.vertexCount > 0)
        standIns.flushes.push_back(seeFlush(ctx));
    emptyBuffer(ctx);
}

}  // namespace

void __glRunPipeline(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    SeenFlush f = seeFlush(ctx);
    seeTriangles(ctx, f, p.vertexBuffer);
    standIns.flushes.push_back(f);
    if (standIns.textureBias != 0) {
        for (int i = 0; i < p.vertexCount; ++i)
            p.vertexBuffer[i].texCoord[0][0] -= standIns.textureBias;
        p.textureBiasS[0] = standIns.textureBias;
    }
}

// Each merged polygon goes through the set-up stage as a batch of its own, its descriptors
// behind those of the one before.
void __glRunPipelinePolygon(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    SeenFlush f = seeFlush(ctx);
    VertexRecord* const buffer = p.vertexBuffer;
    PrimitiveDescriptor* const general = p.generalDescriptors;
    const int count = p.vertexCount;
    p.subPrimitiveStarts[p.subPrimitiveCount] = count;
    for (int k = 0; k < p.subPrimitiveCount; ++k) {
        ++f.subPrimitivesWalked;
        const int n = p.subPrimitiveStarts[k + 1] - p.subPrimitiveStarts[k];
        if (n <= 2)
            continue;
        p.vertexBuffer = buffer + p.subPrimitiveStarts[k];
        p.vertexCount = n;
        p.primitiveCount = n - 2;
        seeTriangles(ctx, f, buffer);
        p.generalDescriptors += n - 2;
    }
    p.vertexBuffer = buffer;
    p.vertexCount = count;
    p.generalDescriptors = general;
    standIns.flushes.push_back(f);
}

void __glFlushPoints(GLContextRecord* ctx, int32_t) { seeLineOrPointFlush(ctx); }
void __glFlushLines(GLContextRecord* ctx, int32_t) { seeLineOrPointFlush(ctx); }
void __glFlushLineStrip(GLContextRecord* ctx, int32_t) { seeLineOrPointFlush(ctx); }
void __glFlushLineLoop(GLContextRecord* ctx, int32_t) { seeLineOrPointFlush(ctx); }

void __glRenderPointBatch(GLContextRecord*) {}
void __glRenderTriangleBatchOffset(GLContextRecord*) {}
void __ZIRCAVindoRenderLines(GLContextRecord*) {}
void __ZIRCAVindoRenderLineLoop(GLContextRecord*) {}
void __ZIRCAVindoRenderLineStrip(GLContextRecord*) {}
void __ZIRCAVindoRenderTriangles(GLContextRecord*) {}
void __ZIRCAVindoRenderTrianglesTwoSided(GLContextRecord*) {}
void __ZIRCAVindoRenderTriangleStrip(GLContextRecord*) {}
void __ZIRCAVindoRenderTriangleStripTwoSided(GLContextRecord*) {}
void __ZIRCAVindoRenderTriangleFan(GLContextRecord*) {}
void __ZIRCAVindoRenderTriangleFanTwoSided(GLContextRecord*) {}
void __ZIRCAVindoRenderQuads(GLContextRecord*) {}
void __ZIRCAVindoRenderQuadsTwoSided(GLContextRecord*) {}
void __ZIRCAVindoRenderQuadStrip(GLContextRecord*) {}
void __ZIRCAVindoRenderQuadStripTwoSided(GLContextRecord*) {}
void __ZIRCAVindoRenderPolygon(GLContextRecord*) {}
void __ZIRCAVindoRenderPolygonTwoSided(GLContextRecord*) {}
void __ZIRCAV3KXRenderTriangles(GLContextRecord*) {}
void __ZIRCAV3KXRenderTriangles_TwoSided(GLContextRecord*) {}
void __ZIRCAV3KXRenderStrip(GLContextRecord*) {}
void __ZIRCAV3KXRenderStrip_TwoSided(GLContextRecord*) {}
void __ZIRCAV3KXRenderFan(GLContextRecord*) {}
void __ZIRCAV3KXRenderFan_TwoSided(GLContextRecord*) {}
void __ZIRCAV3KXRenderLines(GLContextRecord*) {}
void __ZIRCAV3KXRenderLineStrip(GLContextRecord*) {}
void __ZIRCAV3KXRenderLineLoop(GLContextRecord*) {}
void __ZIRCAV3KXRenderPoints(GLContextRecord*) {}

void __glStdTransformVertex2(GLContextRecord*, const GLfloat*) {}
void __glStdTransformVertex3(GLContextRecord*, const GLfloat*) {}
void __glStdTransformVertex4(GLContextRecord*, const GLfloat*) {}
namespace {
void seeRasterPos(int n, const GLfloat* c)
{
    std::vector<float> seen{static_cast<float>(n)};
    seen.insert(seen.end(), c, c + n);
    standIns.rasterPositions.push_back(seen);
}
}  // namespace
void __glSetRasterPos2(GLContextRecord*, const GLfloat* c) { seeRasterPos(2, c); }
void __glSetRasterPos3(GLContextRecord*, const GLfloat* c) { seeRasterPos(3, c); }
void __glSetRasterPos4(GLContextRecord*, const GLfloat* c) { seeRasterPos(4, c); }

bool __glUnitWantsTriangleLod(const GLContextRecord*, int) { return false; }
bool __glLightModelTwoSided(const GLContextRecord*) { return false; }
void __glSetError(GLContextRecord*, GLenum code) { standIns.errors.push_back(code); }
void __glValidateState(GLContextRecord* ctx) { ctx->pipe.validModeWord = ctx->pipe.modeWord; }
void __glMatrixChanged(GLContextRecord*) { ++standIns.matrixChanges; }

void* __wglAllocZero(uint32_t bytes)
{
    if (++standIns.allocations == standIns.failAllocation)
        return nullptr;
    ++standIns.liveBlocks;
    return std::calloc(1, bytes);
}

void __wglFree(void* block)
{
    --standIns.liveBlocks;
    std::free(block);
}

namespace {

void countStandardBegin(GLContextRecord*) { ++standIns.standardBegins; }
void countStandardEnd(GLContextRecord*) { ++standIns.standardEnds; }
void countColorMaterial(GLContextRecord*, const GLfloat*) { ++standIns.colorMaterialCalls; }
void countStateChange(GLContextRecord* ctx)
{
    ++standIns.stateChanges;
    __glSelectVertexProcs(ctx);
}

}  // namespace

void BatchTest::SetUp()
{
    standIns = {};
    __wglBuildByteTables();
    ctx = static_cast<GLContextRecord*>(std::calloc(1, sizeof(GLContextRecord)));
    GLStateFields& s = ctx->state;
    s.polygonModeFront = GL_FILL;
    s.polygonModeBack = GL_FILL;
    s.shadeModel = GL_SMOOTH;
    s.frontFaceMode = GL_CCW;
    s.pointSizeInteger = 1;
    s.lineWidthInteger = 1;
    for (float& c : s.currentColor)
        c = 1.0f;
    ctx->life.chipType = ChipK2;
    ctx->procs.colorMaterialProc = &countColorMaterial;
    for (StateProc& begin : ctx->procs.stdBeginProcs)
        begin = &countStandardBegin;
    ctx->procs.stdEndProc = &countStandardEnd;
    ctx->procs.stateChangeProc = &countStateChange;
    ASSERT_TRUE(__glAllocVertexBuffers(ctx));
    setCurrentContext(ctx);
}

void BatchTest::TearDown()
{
    setCurrentContext(nullptr);
    __glFreeVertexBuffers(ctx);
    std::free(ctx);
    EXPECT_EQ(standIns.liveBlocks, 0);
}

void BatchTest::stateChanged() { __glSelectVertexProcs(ctx); }

std::array<float, 4> objectOf(const VertexRecord& r)
{
    return {r.object[0], r.object[1], r.object[2], r.object[3]};
}
