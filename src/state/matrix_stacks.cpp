// The matrix stacks and the window mapping. The composite of projection and modelview is kept
// lazily: a projection entry's serial names its matrix, and a modelview entry remembers the serial
// of the projection its composite was built from, so a pop or a projection change recomputes only
// the top's composite. Translate, scale and rotate update the composite in place.
#include "state/matrix_stacks.h"

#include <bit>
#include <initializer_list>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_matrices.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "pipeline/clipper.h"
#include "platform/win32_runtime.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "texture/texture_state.h"

namespace {

MatrixStateFields& fieldsOf(GLContextRecord* ctx) { return ctx->state.matrices; }

bool coprocessorInUse() { return driverOptions.orbexPresent == 1; }

void analyse(GLContextRecord* ctx, MatrixRecord* record)
{
    // This has to follow each change to a record's floats. The in-place steps rely on the record's
    // isAffine, and updateTexCoordsProcessed compares its transform slot, so both must describe
    // the current matrix.
    ctx->procs.matrixAnalysisProc(ctx, record);
}

// The depth scale of the depth buffer descriptor.
double depthScale(const GLContextRecord* ctx) { return ctx->life.depthDesc.depthHigh; }

// A changed projection top takes a fresh serial; when the counter wraps, every serial is
// renumbered and the top keeps the one of its position.
uint32_t newProjectionSerial(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    // The counter runs through the whole unsigned range, so after 0xFFFFFFFF the sum is 0. That
    // value is never handed out, because a modelview entry marked 0 has to differ from every
    // projection numbered here.
    const uint32_t serial = m.nextMatrixSerial + 1;
    if (serial == 0) {
        __glResetMatrixSerials(ctx);
        return m.currentProjection->matrixSerial;
    }
    m.nextMatrixSerial = serial;
    return serial;
}

// The modelview top's composite again from its matrix and the projection top.
void rebuildComposite(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    MatrixEntry* mv = m.currentModelview;
    // Storing the serial along with the composite records which projection it was built from. The
    // two have to change together, or a later pop would trust an outdated product.
    mv->matrixSerial = m.currentProjection->matrixSerial;
    // The modelview is the first argument because vertices go through it before the projection.
    __glMultMatrix(mv->matrix.matrix, m.currentProjection->matrix.matrix, mv->composite.matrix);
    analyse(ctx, &mv->composite);
}

bool unitGeneratesNothing(const GLContextRecord* ctx, int unit)
{
    const TexGenProc proc = ctx->procs.texGenProcs[unit];
    return proc == nullptr || proc == __glTexGenNone;
}

// Texture coordinates need work unless the unit's matrix is the identity and it generates none.
void updateTexCoordsProcessed(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    // The active stack is an element of textureMatrixStacks, so the pointer difference is the unit
    // number.
    const int unit = static_cast<int>(m.activeTextureMatrix - m.textureMatrixStacks);
    // The identity is recognised by the transform function chosen for the matrix and not by its
    // elements, so the record must have been analysed before this runs.
    const bool identity =
        m.activeTextureMatrix->current->matrix.pointTransform4 == __glTransformPoint4Identity;
    m.texCoordsProcessed[unit] = identity && unitGeneratesNothing(ctx, unit) ? 0 : 1;
}

void afterTransformChange(GLContextRecord* ctx)
{
    if (!coprocessorInUse())
        __glComputeViewportTransform(ctx);
}

// The unit-screen-span flag depends on the viewport's x scale too. The coprocessor builds no
// host window transform, so a changed viewport or depth range tests the span itself.
void afterViewportChange(GLContextRecord* ctx)
{
    if (coprocessorInUse())
        __glTestUnitScreenSpan(ctx);
    else
        __glComputeViewportTransform(ctx);
}

// The four kinds of change to a top matrix. Load and multiply rebuild the composite; the three
// steps apply the same step to it in place.
enum class Change { Load, Multiply, Step };

template <typename StepFn>
void changeCurrentMatrix(GLContextRecord* ctx, Change change, StepFn step)
{
    MatrixStateFields& m = fieldsOf(ctx);
    switch (m.matrixMode) {
    case GL_MODELVIEW: {
        MatrixEntry* mv = m.currentModelview;
        // For a modelview step the functor runs twice, once on the matrix and once on the
        // composite, so it must give the same change each time and hold no state of its own.
        step(&mv->matrix);
        analyse(ctx, &mv->matrix);
        mv->matrixSerial = m.currentProjection->matrixSerial;
        // The inverse is not worked out here: a run of changes costs nothing until something needs
        // it, as __glStoreClipPlane does.
        mv->inverseState = InverseState::Stale;
        if (change == Change::Step) {
            // P x (M x T) equals (P x M) x T, so the same step on the composite saves a full
            // product. This is only right while the composite belongs to the current projection,
            // which the pop and the projection case below see to.
            step(&mv->composite);
        } else {
            __glMultMatrix(mv->matrix.matrix, m.currentProjection->matrix.matrix,
                           mv->composite.matrix);
        }
        analyse(ctx, &mv->composite);
        afterTransformChange(ctx);
        return;
    }
    case GL_PROJECTION: {
        MatrixEntry* p = m.currentProjection;
        step(&p->matrix);
        analyse(ctx, &p->matrix);
        // The new serial has to be set before rebuildComposite copies it. Only the top modelview
        // entry is rebuilt; those below keep the old serial and are caught when a pop uncovers
        // them.
        p->matrixSerial = newProjectionSerial(ctx);
        rebuildComposite(ctx);
        afterTransformChange(ctx);
        return;
    }
    case GL_TEXTURE: {
        MatrixEntry* t = m.activeTextureMatrix->current;
        step(&t->matrix);
        analyse(ctx, &t->matrix);
        updateTexCoordsProcessed(ctx);
        // A texture matrix takes no part in the vertex position, so the window transform is left
        // alone.
        return;
    }
    default:
        return;
    }
}

// The bounds of a stack, by matrix mode.
struct StackSpan {
    MatrixEntry* base;
    // Points at the current-entry pointer in the context itself, so push and pop can move the top
    // of whichever stack is selected. Null means that the mode selects no stack.
    MatrixEntry** top;
    int32_t depth;
};

StackSpan currentStack(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    switch (m.matrixMode) {
    case GL_MODELVIEW:
        return {m.modelviewStack, &m.currentModelview, modelviewStackDepth};
    case GL_PROJECTION:
        return {m.projectionStack, &m.currentProjection, projectionStackDepth};
    case GL_TEXTURE:
        return {m.activeTextureMatrix->stack, &m.activeTextureMatrix->current, textureStackDepth};
    default:
        return {nullptr, nullptr, 0};
    }
}

MatrixEntry* currentTop(GLContextRecord* ctx)
{
    const StackSpan s = currentStack(ctx);
    return s.top != nullptr ? *s.top : nullptr;
}

// The window-origin offset of the coprocessor's far origin.
bool originAddedToScissor(const GLContextRecord* ctx)
{
    const RegisterShadow* shadow = ctx->shadow.registerShadow;
    return coprocessorInUse() && shadow != nullptr && (shadow->setupEngineMode & 0x80000u) != 0;
}

int32_t saturatingSum(int32_t a, int32_t b)
{
    // The sum of two 32-bit values always fits in 64 bits, so the comparison is made before
    // anything can wrap: 10 + 2147483647 gives 2147483647, not a negative number.
    const int64_t sum = int64_t{a} + b;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(sum);
}

// Moves the value toward zero by at most three units in its last place.
float clearLowTwoBits(float f) { return std::bit_cast<float>(std::bit_cast<uint32_t>(f) & ~3u); }

void splat(float* dst, float value) { dst[0] = dst[1] = dst[2] = dst[3] = value; }

void computeXYMapping(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    const double x = m.viewport[0], y = m.viewport[1];
    const double w = m.viewport[2], h = m.viewport[3];
    ViewportTransform& t = m.viewportTransform;
    // Maps -1..1 to the viewport: x = 0 and w = 640 give a scale of 320 and an offset of 320 plus
    // the window origin, so -1 lands on the left edge and 1 on the right.
    t.xScale = static_cast<float>(0.5 * w);
    t.xOffset = static_cast<float>(x + 0.5 * w + ctx->state.windowOrigin[0]);
    t.yScale = static_cast<float>(0.5 * h);
    t.yOffset = static_cast<float>(y + 0.5 * h + ctx->state.windowOrigin[1]);
}

void computeZMapping(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    // Half the depth scale, because the input runs over two units, from -1 to 1. With the range
    // 0..1, scale and offset both equal half: -1 maps to 0 and 1 to the full depth. A reversed
    // range makes the scale negative.
    const double half = depthScale(ctx) * 0.5;
    m.viewportTransform.zScale = static_cast<float>((m.depthRange[1] - m.depthRange[0]) * half);
    m.viewportTransform.zOffset = static_cast<float>((m.depthRange[1] + m.depthRange[0]) * half);
}

void updateViewportIsWindow(GLContextRecord* ctx)
{
    const MatrixStateFields& m = fieldsOf(ctx);
    ctx->state.viewportIsWindow = m.viewport[0] == 0.0f && m.viewport[1] == 0.0f &&
                                  m.viewport[2] == static_cast<float>(ctx->life.drawableWidth) &&
                                  m.viewport[3] == static_cast<float>(ctx->life.drawableHeight);
}

double clampUnit(double v)
{
    if (!(v >= 0.0))
        return 0.0;  // below 0 or not a number
    return v > 1.0 ? 1.0 : v;
}

void freeStack(GLContextRecord* ctx, MatrixEntry*& stack)
{
    if (stack != nullptr)
        __glFree(ctx, stack);
    // The pointer is taken by reference, so clearing it here clears the context's own field, and a
    // second free does nothing.
    stack = nullptr;
}

MatrixEntry* allocStack(GLContextRecord* ctx, int32_t depth)
{
    return static_cast<MatrixEntry*>(
        __glAllocZero(ctx, static_cast<uint32_t>(depth) * sizeof(MatrixEntry)));
}

}  // namespace

bool __glAllocMatrixStacks(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    m.modelviewStack = allocStack(ctx, modelviewStackDepth);
    m.projectionStack = allocStack(ctx, projectionStackDepth);
    // A failure does not stop the remaining allocations. Each stack pointer ends up either null or
    // owned, so __glFreeMatrixStacks can clean up after a partial result.
    bool ok = m.modelviewStack != nullptr && m.projectionStack != nullptr;
    for (TextureMatrixStack& t : m.textureMatrixStacks) {
        t.stack = allocStack(ctx, textureStackDepth);
        t.current = t.stack;
        ok = ok && t.stack != nullptr;
    }
    m.currentModelview = m.modelviewStack;
    m.currentProjection = m.projectionStack;
    m.activeTextureMatrix = &m.textureMatrixStacks[0];
    // Points into the context itself, so the context must not be moved or copied bytewise after
    // this.
    m.compositeMatrix = &m.compositeRecord;
    return ok;
}

void __glFreeMatrixStacks(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    freeStack(ctx, m.modelviewStack);
    freeStack(ctx, m.projectionStack);
    for (TextureMatrixStack& t : m.textureMatrixStacks) {
        freeStack(ctx, t.stack);
        t.current = nullptr;
    }
    // These pointed into the stacks just freed. activeTextureMatrix is left alone because it
    // points at an array inside the context.
    m.currentModelview = nullptr;
    m.currentProjection = nullptr;
}

void __glInitTransformState(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    m.matrixMode = GL_MODELVIEW;
    // Dropping back to the base entries needs no freeing, but the stacks have to be allocated
    // before this runs.
    m.currentModelview = m.modelviewStack;
    m.currentProjection = m.projectionStack;
    for (TextureMatrixStack& t : m.textureMatrixStacks)
        t.current = t.stack;

    MatrixEntry* mv = m.currentModelview;
    for (MatrixRecord* r :
         {&mv->matrix, &mv->inverseTranspose, &mv->composite, &m.currentProjection->matrix,
          &m.textureMatrixStacks[0].current->matrix, &m.textureMatrixStacks[1].current->matrix}) {
        __glMakeIdentity(r->matrix);
        analyse(ctx, r);
    }
    // True because inverseTranspose was set to the identity in the loop above, and the inverse of
    // the identity is the identity.
    mv->inverseState = InverseState::Valid;
    for (int unit = 0; unit < matrixTextureUnits; ++unit) {
        // The texture matrices are the identity at this point, so only coordinate generation can
        // ask for work.
        m.texCoordsProcessed[unit] = unitGeneratesNothing(ctx, unit) ? 0 : 1;
    }

    // The six sides of the clip volume as plane equations: {1, 0, 0, 1} stands for x + w >= 0 and
    // {-1, 0, 0, 1} for w - x >= 0. A point with x = 2 and w = 1 gives 3 and -1, so it is outside
    // the second.
    constexpr float planes[6][4] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                    {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            m.viewVolumePlanes[i][j] = planes[i][j];
    __glInitClipPool(ctx);

    m.depthRange[0] = 0.0;
    m.depthRange[1] = 1.0;
    ctx->pipe.currentNormal[2] = 1.0f;
    ctx->state.enables.normalize = 0;
    // Scale and offset are equal for the default range 0..1, the same values computeZMapping would
    // give. They have to be set before the window transform is built from them.
    m.viewportTransform.zScale = static_cast<float>(depthScale(ctx) * 0.5);
    m.viewportTransform.zOffset = m.viewportTransform.zScale;
    afterTransformChange(ctx);
}

void __glLoadCurrentMatrix(GLContextRecord* ctx, const float* src)
{
    changeCurrentMatrix(ctx, Change::Load,
                        [src](MatrixRecord* r) { __glCopyMatrix(src, r->matrix); });
}

void __glMultCurrentMatrix(GLContextRecord* ctx, const float* src)
{
    changeCurrentMatrix(ctx, Change::Multiply, [src](MatrixRecord* r) {
        // The current matrix is the second factor and also the destination, the one overlap
        // __glMultMatrixInPlace allows. The result is current x src.
        __glMultMatrixInPlace(src, r->matrix, r->matrix);
    });
}

void __glTranslateCurrentMatrix(GLContextRecord* ctx, float x, float y, float z)
{
    changeCurrentMatrix(ctx, Change::Step,
                        [=](MatrixRecord* r) { __glTranslateMatrix(r, r, x, y, z); });
}

void __glScaleCurrentMatrix(GLContextRecord* ctx, float x, float y, float z)
{
    changeCurrentMatrix(ctx, Change::Step,
                        [=](MatrixRecord* r) { __glScaleMatrix(r, r, x, y, z); });
}

void __glRotateCurrentMatrix(GLContextRecord* ctx, const float* rotation)
{
    changeCurrentMatrix(ctx, Change::Step,
                        [rotation](MatrixRecord* r) { __glRotateMatrix(rotation, r, r); });
}

void __glLoadIdentityCurrentMatrix(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    switch (m.matrixMode) {
    case GL_MODELVIEW: {
        MatrixEntry* mv = m.currentModelview;
        __glMakeIdentity(mv->matrix.matrix);
        // The kind is known, so the transform functions are picked directly and the analysis is
        // skipped.
        __glPickMatrixProcs(ctx, &mv->matrix, MatrixKind::Identity);
        // A state of its own, because inverseTranspose has not been written yet although the
        // matrix is known to be the identity.
        mv->inverseState = InverseState::StaleIdentity;
        mv->matrixSerial = m.currentProjection->matrixSerial;
        // The projection times the identity is the projection, so a copy replaces the product. The
        // copy covers only the floats, so the composite still has to be analysed.
        __glCopyMatrix(m.currentProjection->matrix.matrix, mv->composite.matrix);
        analyse(ctx, &mv->composite);
        break;
    }
    case GL_PROJECTION: {
        MatrixEntry* p = m.currentProjection;
        __glMakeIdentity(p->matrix.matrix);
        __glPickMatrixProcs(ctx, &p->matrix, MatrixKind::Identity);
        p->matrixSerial = newProjectionSerial(ctx);
        MatrixEntry* mv = m.currentModelview;
        mv->matrixSerial = p->matrixSerial;
        // The mirror case: with an identity projection the composite is the modelview matrix
        // itself.
        __glCopyMatrix(mv->matrix.matrix, mv->composite.matrix);
        analyse(ctx, &mv->composite);
        break;
    }
    case GL_TEXTURE: {
        MatrixEntry* t = m.activeTextureMatrix->current;
        __glMakeIdentity(t->matrix.matrix);
        analyse(ctx, &t->matrix);
        updateTexCoordsProcessed(ctx);
        return;
    }
    default:
        return;
    }
    afterTransformChange(ctx);
}

MatrixEntry* __glPushCurrentMatrix(GLContextRecord* ctx)
{
    const StackSpan s = currentStack(ctx);
    if (s.top == nullptr)
        return nullptr;
    MatrixEntry* top = *s.top;
    // The top may move up only while an entry above it exists, so with the last entry in use the
    // push is refused and nothing changes.
    if (top >= s.base + (s.depth - 1)) {
        __glSetError(ctx, GL_STACK_OVERFLOW);
        return nullptr;
    }
    // The whole entry is copied, with its composite, inverse and serial, so nothing has to be
    // recomputed. A pushed projection may share its serial with the entry below because the two
    // matrices are equal.
    top[1] = top[0];
    *s.top = top + 1;
    return top + 1;
}

void __glPopCurrentMatrix(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    const StackSpan s = currentStack(ctx);
    if (s.top == nullptr)
        return;
    // The base entry can never be popped, so there is always a current matrix.
    if (*s.top <= s.base) {
        __glSetError(ctx, GL_STACK_UNDERFLOW);
        return;
    }
    --*s.top;
    if (m.matrixMode == GL_TEXTURE)
        updateTexCoordsProcessed(ctx);
    MatrixEntry* mv = m.currentModelview;
    // Serves modelview and projection pops alike. Say a modelview is pushed under projection
    // serial 4 and the projection is then reloaded as 5: the new top is rebuilt, but the entry
    // below still says 4, so the pop finds 4 against 5 and rebuilds it. With equal serials the
    // stored composite is used as it is.
    if (mv->matrixSerial != m.currentProjection->matrixSerial)
        rebuildComposite(ctx);
    // The object-space light values belong to the matrix that was current before the pop: bring
    // them in line with the restored one, whose inverse (and flag) came back with it.
    if (m.matrixMode == GL_MODELVIEW && mv->inverseState == InverseState::Valid) {
        // The flag was saved with the entry, so it tells whether the restored matrix is one that
        // lights in model space.
        if (mv->modelSpaceLighting) {
            __glSetupModelSpaceLighting(ctx);
        } else if (coprocessorInUse()) {
            __ZIRCAOrbexDisarmLightingBalance(ctx);
        }
    }
    afterTransformChange(ctx);
}

void __glApplyRotation(GLContextRecord* ctx, float angle, float x, float y, float z)
{
    float r[16];
    // The matrix is built once on the stack and then applied to both the modelview and its
    // composite, so sine and cosine are taken only once per call.
    __glMakeRotationMatrix(ctx, r, angle, x, y, z);
    __glRotateCurrentMatrix(ctx, r);
}

void __glApplyScale(GLContextRecord* ctx, float x, float y, float z)
{
    __glScaleCurrentMatrix(ctx, x, y, z);
}

void __glApplyTranslation(GLContextRecord* ctx, float x, float y, float z)
{
    __glTranslateCurrentMatrix(ctx, x, y, z);
}

void __glSetDepthRange(GLContextRecord* ctx, double zNear, double zFar)
{
    MatrixStateFields& m = fieldsOf(ctx);
    m.depthRange[0] = clampUnit(zNear);
    m.depthRange[1] = clampUnit(zFar);
    // The new mapping has to be stored first, because the host window transform takes its z scale
    // from it.
    computeZMapping(ctx);
    afterViewportChange(ctx);
}

int32_t __glIsCurrentMatrixEqual(GLContextRecord* ctx, const float* m)
{
    const MatrixEntry* top = currentTop(ctx);
    if (top == nullptr)
        return 0;
    for (int i = 0; i < 16; ++i) {
        // This compares values and not bits, so 0.0 equals -0.0, and a NaN on either side makes
        // the matrices unequal.
        if (top->matrix.matrix[i] != m[i])
            return 0;
    }
    return 1;
}

void __glComputeScissorBox(GLContextRecord* ctx)
{
    const int32_t width = static_cast<int32_t>(ctx->life.drawableWidth);
    const int32_t height = static_cast<int32_t>(ctx->life.drawableHeight);
    ScissorBox box{0, 0, width, height};
    if (ctx->state.enables.scissorTest) {
        const ScissorRect& r = ctx->state.scissorRect;
        // Saturating sums: a huge width or height must not wrap and empty the box.
        const int32_t x1 = saturatingSum(r.x, r.width);
        const int32_t y1 = saturatingSum(r.y, r.height);
        // x1 and y1 are exclusive ends. In a 640 x 480 drawable, a rectangle at (-10, 0) of size
        // 50 x 20 ends at 40 and gives the box {0, 0, 40, 20}. A zero width or height, or a
        // rectangle wholly outside, fails the test and gives the empty box.
        if (x1 >= 0 && y1 >= 0 && x1 > r.x && y1 > r.y && r.x < width && r.y < height) {
            box = {r.x < 0 ? 0 : r.x, r.y < 0 ? 0 : r.y, x1 > width ? width : x1,
                   y1 > height ? height : y1};
        } else {
            box = {0, 0, 0, 0};
        }
    }
    // The origin is added last, because the clipping above works in drawable coordinates. An empty
    // box is shifted too and stays empty.
    if (originAddedToScissor(ctx)) {
        const int32_t ox = ctx->state.windowOrigin[0], oy = ctx->state.windowOrigin[1];
        box = {box.x0 + ox, box.y0 + oy, box.x1 + ox, box.y1 + oy};
    }
    fieldsOf(ctx).scissorBox = box;
}

void __glComputeViewportTransform(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    MatrixRecord& out = *m.compositeMatrix;
    const float* c = m.currentModelview->composite.matrix;
    const ViewportTransform& t = m.viewportTransform;
    const double rowScale[4] = {t.xScale, t.yScale, t.zScale, 1.0};
    for (int col = 0; col < 4; ++col) {
        // Only the scales are folded into the matrix. The x and y offsets stay in
        // viewportTransform and the z offset goes into out.zOffset, so whoever uses this matrix
        // still has to add them.
        for (int r = 0; r < 3; ++r)
            out.matrix[4 * col + r] = static_cast<float>(c[4 * col + r] * rowScale[r]);
        out.matrix[4 * col + 3] = c[4 * col + 3];
    }
    const double half = depthScale(ctx) * 0.5;
    // The stored depth scale has its two lowest bits cleared, while the matrix's z row above uses
    // the full value, so the two can differ slightly.
    out.zScale = clearLowTwoBits(static_cast<float>((m.depthRange[1] - m.depthRange[0]) * half));
    out.zOffset = static_cast<float>((m.depthRange[0] + m.depthRange[1]) * half);
    if (out.sseMatrix != nullptr) {
        // Each element is repeated four times so that one aligned group can be applied to four
        // vertices at once. The 16 elements fill floats 0 to 63, and the offset and scale follow
        // at 64 and 68, so the buffer needs at least 72 floats.
        for (int i = 0; i < 16; ++i)
            splat(out.sseMatrix + 4 * i, out.matrix[i]);
        splat(out.sseMatrix + 64, out.zOffset);
        splat(out.sseMatrix + 68, out.zScale);
    }
    if (m.sseViewport != nullptr) {
        splat(m.sseViewport, t.xScale);
        splat(m.sseViewport + 4, t.yScale);
        splat(m.sseViewport + 8, t.xOffset);
        splat(m.sseViewport + 12, t.yOffset);
    }
    __glTestUnitScreenSpan(ctx);
    // The analysis comes last because it has to see the finished elements.
    analyse(ctx, &out);
}

void __glUpdateViewportTransform(GLContextRecord* ctx)
{
    // Works from the viewport and depth range already stored, so it can be called after the window
    // origin, the drawable size or the depth format has changed. Both mappings have to be ready
    // before the last call uses them.
    computeXYMapping(ctx);
    computeZMapping(ctx);
    updateViewportIsWindow(ctx);
    afterViewportChange(ctx);
}

void __glResetMatrixSerials(GLContextRecord* ctx)
{
    MatrixStateFields& m = fieldsOf(ctx);
    // No projection entry is numbered 0, so a modelview entry uncovered by a later pop is sure to
    // mismatch and be rebuilt. Old serials could otherwise match a renumbered projection by
    // chance.
    for (int i = 0; i < modelviewStackDepth; ++i)
        m.modelviewStack[i].matrixSerial = 0;
    // The base gets 1, the next entry 2 and so on. The counter then starts above all of these, so
    // the next serial handed out cannot repeat one of them.
    for (int i = 0; i < projectionStackDepth; ++i)
        m.projectionStack[i].matrixSerial = static_cast<uint32_t>(i + 1);
    m.nextMatrixSerial = projectionStackDepth + 1;
}

void __glSetViewport(GLContextRecord* ctx, int32_t x, int32_t y, int32_t width, int32_t height)
{
    MatrixStateFields& m = fieldsOf(ctx);
    const uint32_t limit = ctx->state.maxViewportSize;
    // The sizes are clamped without an error, and the position is not clamped at all. The casts
    // rely on the sizes not being negative.
    const uint32_t w = static_cast<uint32_t>(width) > limit ? limit : static_cast<uint32_t>(width);
    const uint32_t h =
        static_cast<uint32_t>(height) > limit ? limit : static_cast<uint32_t>(height);
    m.viewport[0] = static_cast<float>(x);
    m.viewport[1] = static_cast<float>(y);
    m.viewport[2] = static_cast<float>(w);
    m.viewport[3] = static_cast<float>(h);
    computeXYMapping(ctx);
    // Compares the clamped sizes, so a request larger than the limit counts as the whole window
    // only if the drawable has exactly the limit's size.
    ctx->state.viewportIsWindow =
        x == 0 && y == 0 && w == ctx->life.drawableWidth && h == ctx->life.drawableHeight;
    __ZIRCAUpdateWindowClip(ctx);
    __ZIRCANotifyClipChange(ctx);
    afterViewportChange(ctx);
}
