// The stand-ins under the lighting calls.
#include "stand_ins.h"

#include <cstdlib>
#include <cstring>

#include "driver/options.h"
#include "driver/startup.h"
#include "platform/current_context.h"
#include "state/lighting.h"
#include "state/matrix_math.h"

GLContextRecord nullContextRecord = {};
DriverOptions driverOptions = {};
BOOL cpuHasSSE = FALSE;
LightStandIns standIns;

namespace {

// The first error code recorded since takeError last ran. Zero means none, so __glSetError uses it
// as the test for a free slot.
GLenum lastError = 0;
// The context of the LightUnit now alive, for errors raised without one. The fixture owns it; this
// pointer is null between tests.
GLContextRecord* unit = nullptr;

void note(const char* what) { standIns.calls.push_back(what); }

// Column-major product: row 0 of the result uses m[0], m[4], m[8] and m[12]. The sum is built in a
// local array first, so dst and src may be the same memory.
void multiply(float* dst, const float* src, const MatrixRecord* r)
{
    const float* m = r->matrix;
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] =
            m[row] * src[0] + m[4 + row] * src[1] + m[8 + row] * src[2] + m[12 + row] * src[3];
    std::memcpy(dst, out, sizeof out);
}

// Supplies w = 1, so the translation in m[12] to m[14] is added in full. It writes four floats, so
// dst needs room for four even though src has three.
void multiply3(float* dst, const float* src, const MatrixRecord* r)
{
    const float point[4] = {src[0], src[1], src[2], 1.0f};
    multiply(dst, point, r);
}

void stateChange(GLContextRecord*) { note("stateChange"); }
void pickAll(GLContextRecord*) { note("pickAll"); }
void pending(GLContextRecord* ctx)
{
    note("pending");
    standIns.litDiffuseRed.push_back(ctx->state.lighting.frontMaterial.diffuse[0]);
}
void lightRecords(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    note("light");
    for (int32_t i = 0; i < count; ++i)
        standIns.litNeeds.push_back(first[i].needs);
    standIns.litDiffuseRed.push_back(ctx->state.lighting.frontMaterial.diffuse[0]);
}

}  // namespace

// Clears the logs only. liveBlocks must survive, because blocks allocated earlier are still to be
// freed and the destructor checks the balance.
void forget()
{
    standIns.calls.clear();
    standIns.litNeeds.clear();
    standIns.litDiffuseRed.clear();
}

GLenum takeError()
{
    const GLenum e = lastError;
    lastError = 0;
    return e;
}

LightUnit::LightUnit()
    : ctx_(std::make_unique<GLContextRecord>()),
      modelview_(std::make_unique<MatrixEntry>()),
      buffer_(std::make_unique<VertexRecord[]>(vertexBufferRecords))
{
    // The counters start from zero before __glInitLightingState runs, so a block it allocates is
    // counted in this test.
    standIns = {};
    lastError = 0;
    __glBuildRsqrtTable();
    GLContextRecord* c = ctx_.get();
    unit = c;
    c->life.rgbaMode = 1;
    c->life.frontColorDesc.indexWrapMask = 255;
    c->life.frontColorDesc.indexScale = 1.0f / 255.0f;
    c->procs.stateChangeProc = stateChange;
    c->procs.pickAllProc = pickAll;
    c->procs.lightingProc = lightRecords;
    c->pipe.vertexBuffer = buffer_.get();
    c->pipe.batchPathAllowed = 1;
    // Three bits, 0x40, 0x10 and 0x08, while storeVertices gives its records 0x40 alone. A change
    // to the stored words therefore shows up in litNeeds.
    c->pipe.vertexNeeds = 0x58;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    c->state.matrices.currentModelview = modelview_.get();
    setModelview(identity);
    __glInitLightingState(c);
    // Set after the init call, so the logging procedure is the one left in the slot whatever that
    // call stores.
    c->procs.stdPendingProc = pending;
    setCurrentContext(c);
}

// The lighting state is freed while the context still exists, since the members go only after this
// body. The count is checked last: each successful __wglAllocZero needs its __wglFree.
LightUnit::~LightUnit()
{
    __glFreeLightingState(ctx_.get());
    setCurrentContext(nullptr);
    unit = nullptr;
    EXPECT_EQ(standIns.liveBlocks, 0);
}

// The inverse transpose of the matrices the tests use (rotations, translations) is computed by
// the stand-in of the matrix code only for what the tests set: the identity's.
void LightUnit::setModelview(const float (&m)[16])
{
    MatrixEntry& e = *modelview_;
    std::memcpy(e.matrix.matrix, m, sizeof m);
    e.matrix.pointTransform4 = multiply;
    e.matrix.pointTransform3 = multiply3;
    e.matrix.isAffine = 1;
    e.inverseTranspose.pointTransform4 = multiply;
    // The inverse still belongs to the previous modelview until __glMatrixChanged rebuilds it.
    e.inverseState = InverseState::Stale;
}

void LightUnit::storeVertices(int count)
{
    ctx_->pipe.vertexCount = count;
    for (int i = 0; i < count; ++i)
        buffer_[i].needs = 0x40;
}

// What the lighting calls reach beyond their files.
void __glSetError(GLContextRecord* ctx, GLenum code)
{
    if (ctx == nullptr)
        ctx = unit;
    // As in GL, the first error stays until it is read and later ones are dropped.
    if (ctx != nullptr && lastError == 0)
        lastError = code;
}
void __glFlushVertexBatch(GLContextRecord*, int) { note("flush"); }
void __glPickRenderProcs(GLContextRecord*) { note("pickRender"); }
void __glColorProcRGBA(GLContextRecord*) {}
void __ZIRCAOrbexSendIndexColor(GLContextRecord*) {}
// The inverse transpose of a matrix whose upper 3x3 is orthonormal and whose translation is t.
void __glMatrixChanged(GLContextRecord* ctx)
{
    MatrixEntry& e = *ctx->state.matrices.currentModelview;
    const float* m = e.matrix.matrix;
    float* n = e.inverseTranspose.matrix;
    // A rotation is its own inverse transpose, so the upper 3x3 is copied.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            n[4 * c + r] = m[4 * c + r];
    for (int r = 0; r < 3; ++r)
        n[12 + r] = 0.0f;
    // The inverse's translation, minus t dotted with each column, lands in the bottom row because
    // the result is transposed. Identity axes with t = (0, 0, 5) give n[11] = -5.
    for (int c = 0; c < 3; ++c)
        n[4 * c + 3] = -(m[12] * m[4 * c] + m[13] * m[4 * c + 1] + m[14] * m[4 * c + 2]);
    n[15] = 1.0f;
    e.inverseState = InverseState::Valid;
    note("matrixChanged");
}
void __glTransformByTranspose(float* dst, const float* src, const float* m)
{
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = m[4 * c] * src[0] + m[4 * c + 1] * src[1] + m[4 * c + 2] * src[2] +
                 m[4 * c + 3] * src[3];
    std::memcpy(dst, out, sizeof out);
}
void* __wglAllocZero(uint32_t bytes)
{
    // With the counter at 2, two calls return null and the third succeeds. __glReallocBlock draws
    // on the same counter.
    if (standIns.failTableAllocations > 0) {
        --standIns.failTableAllocations;
        return nullptr;
    }
    ++standIns.liveBlocks;
    return std::calloc(1, bytes);
}
void __wglFree(void* block)
{
    // A refused allocation was never counted, so freeing its null pointer must not lower the
    // count.
    if (block != nullptr)
        --standIns.liveBlocks;
    std::free(block);
}
void* __glReallocBlock(GLContextRecord*, void* block, uint32_t bytes)
{
    // The old block is left untouched on failure and stays the caller's to free.
    if (standIns.failTableAllocations > 0) {
        --standIns.failTableAllocations;
        return nullptr;
    }
    return std::realloc(block, bytes);
}
