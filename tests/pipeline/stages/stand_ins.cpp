// The context of the stage tests and the stand-ins for what the stages call in other parts.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/options.h"
#include "driver/startup.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/sse_transforms.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "raster/point_size.h"
#include "raster/polygon_offset.h"
#include "stages_fixture.h"
#include "state/matrix_math.h"
#include "texture/texture_state.h"

StageStandIns stand;

// Globals that the pipeline code links against. SetUp restores driverOptions and cpuHasSSE for
// each test; cpuHas3DNow is not touched and stays FALSE.
constinit DriverOptions driverOptions = {};
constinit BOOL cpuHasSSE = TRUE;
constinit BOOL cpuHas3DNow = FALSE;

void* __glAllocZero(GLContextRecord*, uint32_t bytes)
{
    // The count goes up before the comparison, so the first call is number 1 and a failAllocation
    // of 0 matches none. With 2, the second call returns null and liveBlocks stays as it was.
    if (++stand.allocations == stand.failAllocation)
        return nullptr;
    ++stand.liveBlocks;
    return std::calloc(1, bytes);
}

void __glFree(GLContextRecord*, void* block)
{
    // A null block was not counted by __glAllocZero, so freeing one must not lower the balance.
    if (block != nullptr)
        --stand.liveBlocks;
    std::free(block);
}

// The tests write state and procedure pointers by hand; doing nothing here leaves them in place
// when a driver asks for validation.
void __glValidateIfChanged(GLContextRecord*) {}

namespace {

SeenTriangle seen(VertexRecord* a, VertexRecord* b, VertexRecord* c, uint32_t clipOr)
{
    // z is copied during the call, since a polygon offset may be on the records then and gone once
    // the stage returns. The pointers alone would show the later value.
    return {a, b, c, clipOr, {a->window[2], b->window[2], c->window[2]}};
}

void drawTriangle(GLContextRecord*, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                  TriangleSetup*)
{
    ++stand.stageCalls;
    stand.drawn.push_back(seen(a, b, c, 0));
}
void drawPoint(GLContextRecord*, VertexRecord* r) { stand.points.push_back(r); }
void drawPointRun(GLContextRecord*, VertexRecord* first, int32_t count)
{
    stand.pointRuns.push_back({first, count});
}
void drawSegment(GLContextRecord*, VertexRecord* from, VertexRecord* to)
{
    stand.segments.push_back({from, to});
}
void light(GLContextRecord*, VertexRecord*, int32_t count)
{
    ++stand.lightingCalls;
    // Overwritten, not added up, so a count of 6 means that a single call covered six records.
    stand.lightingCount = count;
}
void validateNothing(GLContextRecord*, VertexRecord*, uint32_t) {}

}  // namespace

void __glClipTriangle(GLContextRecord*, PrimitiveDescriptor* t, GLint, GLuint clipOr)
{
    stand.clipped.push_back(seen(t->a, t->b, t->c, clipOr));
}
uint32_t __glClipTestUserPlanes(GLContextRecord*, VertexRecord*, uint32_t)
{
    ++stand.userPlaneTests;
    return stand.userPlaneBits;
}
void __glValidateLineState(GLContextRecord*) {}
void __glRenderStripPolygonMode(GLContextRecord*) {}
void __glRenderStripPolygonModeTwoSided(GLContextRecord*) {}
void __glRenderQuadStripPolygonMode(GLContextRecord*) {}
void __glRenderQuadStripPolygonModeTwoSided(GLContextRecord*) {}
void __ZIRCAWriteWidePointSetup(GLContextRecord*) {}
int32_t __glPolygonOffsetSlope(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*,
                               float* offset)
{
    *offset = stand.polygonOffset;
    return 1;
}
const TextureState* __glUnitTextureInUse(const GLContextRecord*, int)
{
    static int someTexture;
    return reinterpret_cast<const TextureState*>(&someTexture);
}
void __glTextureWraps(const TextureState*, uint32_t* wrapS, uint32_t* wrapT)
{
    *wrapS = stand.wrapS;
    *wrapT = stand.wrapT;
}
uint32_t __glEstimateTriangleLod(const VertexRecord*, const VertexRecord*, const VertexRecord*,
                                 float, int, const TextureState*, uint32_t* send)
{
    *send = 0;
    return 0;
}
bool __glUnitWantsTriangleLod(const GLContextRecord*, int) { return false; }

std::array<float, 16> windowIdentity()
{
    // Half the window, 32, sits on the x and y diagonal, so object x 0.5 becomes 16. The offset of
    // 32 is not in the matrix but in viewportTransform.
    return {kWindow / 2.0f, 0, 0, 0, 0, kWindow / 2.0f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
}

namespace {
int countedStage(GLContextRecord* ctx)
{
    ++stand.stageCalls;
    // Reports every primitive as kept, so a driver goes on to the next stage. In the place of the
    // cull stage it leaves the descriptors untouched.
    return ctx->pipe.primitiveCount;
}
void countedPlainStage(GLContextRecord*) { ++stand.stageCalls; }
void countedRender(GLContextRecord*) { ++stand.stageCalls; }
}  // namespace

void StageTest::SetUp()
{
    // Cleared before the aligned blocks are allocated, as __glAllocZero counts them in here.
    stand = {};
    driverOptions = {};
    cpuHasSSE = TRUE;
    __glInitSSEConstants();
    __glBuildRsqrtTable();
    ctx = static_cast<GLContextRecord*>(std::calloc(1, sizeof(GLContextRecord)));
    PipelineFields& p = ctx->pipe;
    // aligned_alloc gives the 16-byte boundary that aligned SSE loads and stores need, but it does
    // not clear the memory, hence the memset.
    p.vertexBufferBlock = std::aligned_alloc(16, 39 * sizeof(VertexRecord));
    std::memset(p.vertexBufferBlock, 0, 39 * sizeof(VertexRecord));
    v = static_cast<VertexRecord*>(p.vertexBufferBlock);
    for (int i = 0; i < 39; ++i)
        v[i].color = v[i].frontColor;
    p.vertexBuffer = p.vertexBufferStart = v;
    // Two pointers to one block; TearDown frees it through generalDescriptors alone.
    p.generalDescriptors = p.primitiveDescriptors =
        static_cast<PrimitiveDescriptor*>(std::calloc(38, sizeof(PrimitiveDescriptor)));
    p.triangleSetups = static_cast<TriangleSetup*>(std::calloc(38, sizeof(TriangleSetup)));
    p.vertexNeeds = 0x40;
    p.subPrimitiveCount = 1;
    ctx->shadow.registerShadow =
        static_cast<RegisterShadow*>(std::calloc(1, sizeof(RegisterShadow)));
    ctx->procs.validateVertexProcs[0] = ctx->procs.validateVertexProcs[1] =
        ctx->procs.validateVertexProcs[2] = &validateNothing;
    ctx->procs.triangleProc = &drawTriangle;
    ctx->procs.pointProc = &drawPoint;
    ctx->procs.pointRunProc = &drawPointRun;
    ctx->procs.lineSegmentProc = &drawSegment;
    ctx->procs.lightingProc = &light;
    ctx->procs.transformStageProc = &__glTransformStage;
    ctx->procs.windowStageProc = &countedPlainStage;
    ctx->procs.cullStageProc = &countedStage;
    ctx->procs.lightingNeedStageProc = &countedPlainStage;
    ctx->procs.lightingStageProc = &__glLightingStage;
    p.setupStageProc = &countedStage;
    p.triangleRenderProc = &countedRender;
    p.pointRenderProc = &__glRenderPointBatch;
    ctx->life.chipType = 2;
    ctx->state.frontFaceMode = 0x0901;  // GL_CCW
    ctx->state.cullFaceMode = 0x0405;   // GL_BACK
    ctx->state.viewportIsWindow = 1;
    ViewportTransform& t = ctx->state.matrices.viewportTransform;
    t = {kWindow / 2.0f, kWindow / 2.0f, kWindow / 2.0f, kWindow / 2.0f, 0.5f, 0.5f};
    ctx->state.matrices.compositeMatrix = &ctx->state.matrices.compositeRecord;
    // Has to come before setComposite, which fills the SSE copies only where their pointers are
    // set. viewportTransform must be ready by then too, since it is copied as well.
    ASSERT_TRUE(__glAllocAlignedBlocks(ctx));
    setComposite(windowIdentity());
}

void StageTest::TearDown()
{
    // Goes first, while the context still holds the pointers. The blocks freed below came straight
    // from the C library and are not part of the liveBlocks balance.
    __glFreeAlignedBlocks(ctx);
    EXPECT_EQ(stand.liveBlocks, 0);
    std::free(ctx->pipe.vertexBufferBlock);
    std::free(ctx->pipe.generalDescriptors);
    std::free(ctx->pipe.triangleSetups);
    std::free(ctx->shadow.registerShadow);
    std::free(ctx);
}

void StageTest::setComposite(const std::array<float, 16>& m, float zScale, float zOffset)
{
    MatrixStateFields& ms = ctx->state.matrices;
    MatrixRecord& r = ms.compositeRecord;
    std::memcpy(r.matrix, m.data(), sizeof r.matrix);
    r.zScale = zScale;
    r.zOffset = zOffset;
    auto splat = [](float* to, float value) {
        for (int l = 0; l < 4; ++l)
            to[l] = value;
    };
    if (r.sseMatrix != nullptr) {
        // Each matrix element is repeated over four lanes, so element 5 fills floats 20 to 23. The
        // sixteen elements take floats 0 to 63, then zOffset starts at 64 and zScale at 68.
        for (int i = 0; i < 16; ++i)
            splat(r.sseMatrix + 4 * i, m[i]);
        splat(r.sseMatrix + 64, zOffset);
        splat(r.sseMatrix + 68, zScale);
    }
    const ViewportTransform& t = ms.viewportTransform;
    if (ms.sseViewport != nullptr) {
        splat(ms.sseViewport, t.xScale);
        splat(ms.sseViewport + 4, t.yScale);
        splat(ms.sseViewport + 8, t.xOffset);
        splat(ms.sseViewport + 12, t.yOffset);
    }
}

void StageTest::setObjects(int first, const std::vector<std::array<float, 4>>& objects)
{
    PipelineFields& p = ctx->pipe;
    for (size_t i = 0; i < objects.size(); ++i) {
        std::memcpy(v[first + i].object, objects[i].data(), sizeof v[0].object);
        v[first + i].has = 0;
    }
    // With first 2 and two objects, records 2 and 3 are new and 0 and 1 are carried over, keeping
    // whatever they held. The sum of first and the number of objects must stay within the buffer's
    // 39 records.
    p.firstNewVertex = first;
    p.vertexCount = first + static_cast<int32_t>(objects.size());
}

void StageTest::setWindow(int i, float x, float y, float z)
{
    v[i].window[0] = x;
    v[i].window[1] = y;
    v[i].window[2] = z;
    v[i].invW = 1.0f;
    v[i].has |= VertexHas::Window;
    // Has to agree with window[1]: the value is rounded to the nearest 1/65536, so a y of 10.5
    // gives 688128.
    v[i].windowYFixed = static_cast<int32_t>(std::lround(double(y) * 65536));
}

void StageTest::setTriangle(int i, int a, int b, int c, uint32_t clipOr)
{
    PrimitiveDescriptor& d = ctx->pipe.primitiveDescriptors[i];
    // Wipes clipAnd, facing and whatever else a stage left. clipOr is then taken as given; the
    // records' own clip codes are not consulted.
    d = {};
    d.a = &v[a];
    d.b = &v[b];
    d.c = &v[c];
    d.provoking = &v[c];
    d.clipOr = clipOr;
    d.edgeFlags[0] = d.edgeFlags[1] = d.edgeFlags[2] = 1;
    // Corner k stands at place k until a stage sorts the triangle; entry 0 is already 0 from the
    // clearing above.
    d.sortPositions[1] = 1;
    d.sortPositions[2] = 2;
}
