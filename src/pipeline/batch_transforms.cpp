// The plain batch transforms: one template over the composite's kind, the vertex size and the
// clip test gives every form, so the frame (needs, validate, has bits, the AND and OR of the
// codes, the window offsets) is written once. The matrix terms are restricted to the kind's.
// Products and sums are formed in double and rounded to float where a value is stored or its
// bit pattern tested.
#include "pipeline/batch_transforms.h"

#include <bit>
#include <cstring>

#include "context/context.h"
#include "pipeline/clip_codes.h"
#include "platform/float_bits.h"
#include "state/matrix_math.h"

namespace {

enum class Kind { General, Affine, AffineXY, ScaleTranslate, Identity, Perspective };

uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }
float f32(double v) { return static_cast<float>(v); }

struct Rows {
    double x, y, z, w;  // rows 0..3 of the matrix applied to the vertex
};

template <Kind K, bool FourCoords>
Rows rowsOf(const float* m, const float* o)
{
    const double x = o[0], y = o[1], z = o[2];
    const double w = FourCoords ? double(o[3]) : 1.0;
    if constexpr (K == Kind::General) {
        return {m[0] * x + m[4] * y + m[8] * z + m[12] * w,
                m[1] * x + m[5] * y + m[9] * z + m[13] * w,
                m[2] * x + m[6] * y + m[10] * z + m[14] * w,
                m[3] * x + m[7] * y + m[11] * z + m[15] * w};
    } else if constexpr (K == Kind::Affine) {
        return {m[0] * x + m[4] * y + m[8] * z + m[12] * w,
                m[1] * x + m[5] * y + m[9] * z + m[13] * w,
                m[2] * x + m[6] * y + m[10] * z + m[14] * w, w};
    } else if constexpr (K == Kind::AffineXY) {
        return {m[0] * x + m[4] * y + m[12] * w, m[1] * x + m[5] * y + m[13] * w,
                m[10] * z + m[14] * w, w};
    } else if constexpr (K == Kind::ScaleTranslate) {
        return {m[0] * x + m[12] * w, m[5] * y + m[13] * w, m[10] * z + m[14] * w, w};
    } else if constexpr (K == Kind::Identity) {
        return {m[0] * x, m[5] * y, m[10] * z, w};
    } else {
        return {m[0] * x + m[12], m[5] * y + m[13], m[10] * z + m[14], m[11] * z + m[15]};
    }
}

// Whether a form divides by w': the projective kinds and every 4-coordinate form.
template <Kind K, bool FourCoords>
constexpr bool projective = FourCoords || K == Kind::General || K == Kind::Perspective;

// Only +0.0 counts as a zero w' in the general 3-coordinate form and the 4-coordinate affine
// forms; the perspective form and the 4-coordinate general form compare with 0.0.
template <Kind K, bool FourCoords>
bool isZeroW(float w)
{
    if constexpr (K == Kind::Perspective || (FourCoords && K == Kind::General)) {
        return w == 0.0f;
    } else {
        return bitsOf(w) == 0;
    }
}

template <Kind K, bool FourCoords, bool ClipCodes>
uint32_t transformBatch(GLContextRecord* ctx, MatrixRecord* record)
{
    PipelineFields& p = ctx->pipe;
    // Copies of what the loop reads: it stores floats into the records, which the compiler would
    // otherwise take for stores that may change the matrix and the offsets.
    float m[16];
    std::memcpy(m, record->matrix, sizeof m);
    const ViewportTransform& vt = ctx->state.matrices.viewportTransform;
    const double xOffset = vt.xOffset, yOffset = vt.yOffset, zOffset = record->zOffset;
    const ClipBounds bounds = clipBoundsOf(vt.xScale, vt.yScale, record->zScale);
    const uint32_t needs = p.vertexNeeds;
    const ValidateVertexProc validate = ctx->procs.validateVertexProcs[FourCoords ? 2 : 1];
    // The general no-clip form (also the identity's) leaves window z alone without the depth test.
    const bool windowZ = ClipCodes || K != Kind::General || ctx->state.enables.depthTest != 0;
    uint32_t codeAnd = 0xFFFFFFFFu;
    uint32_t codeOr = 0;

    VertexRecord* const first = p.vertexBuffer + p.firstNewVertex;
    for (VertexRecord* v = p.vertexBuffer + p.vertexCount - 1; v >= first; --v) {
        v->needs = needs;
        v->validate = validate;
        v->clipCode = 0;
        const Rows r = rowsOf<K, FourCoords>(m, v->object);
        float x, y, z, invW;
        if constexpr (projective<K, FourCoords>) {
            const float w = f32(r.w);
            if (ClipCodes && isZeroW<K, FourCoords>(w)) {
                // Nothing to divide by: keep the undivided values and no window-valid bit.
                v->window[0] = f32(r.x);
                v->window[1] = f32(r.y);
                v->window[2] = f32(r.z);
                v->has &= ~VertexHas::Window;
                const uint32_t code =
                    degenerateClipCode(bitsOf(v->window[0]), bitsOf(v->window[1]),
                                       bitsOf(v->window[2]), bitsOf(record->zScale));
                v->clipCode = code;
                codeAnd &= code;
                codeOr |= code;
                continue;
            }
            const double reciprocal = 1.0 / double(w);
            invW = f32(reciprocal);
            x = f32(r.x * reciprocal);
            y = f32(r.y * reciprocal);
            z = f32(r.z * reciprocal);
        } else {
            invW = 1.0f;
            x = f32(r.x);
            y = f32(r.y);
            z = f32(r.z);
        }
        v->invW = invW;
        v->has |= VertexHas::Window;
        if constexpr (ClipCodes) {
            const uint32_t code = clipCodeOf(bitsOf(x), bitsOf(y), bitsOf(z), bitsOf(invW), bounds);
            v->clipCode = code;
            codeAnd &= code;
            codeOr |= code;
        }
        v->window[0] = f32(double(x) + xOffset);
        v->window[1] = f32(double(y) + yOffset);
        if (windowZ)
            v->window[2] = f32(double(z) + zOffset);
    }
    if constexpr (!ClipCodes) {
        return p.listBoxClipCodes;
    }
    return (codeAnd << 16) | codeOr;
}

// The eye normal of n through the inverse transpose, with the plane term d.
void eyeNormal(const float* it, const float* n, double d, float* out)
{
    for (int r = 0; r < 3; ++r) {
        out[r] = f32(it[r] * double(n[0]) + it[4 + r] * double(n[1]) + it[8 + r] * double(n[2]) +
                     it[12 + r] * d);
    }
}

void normaliseUnlessUnit(float* n)
{
    const float length2 = f32(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    if (isOneBits(length2))
        return;
    const float scale = __glFastRsqrt(length2);
    for (int i = 0; i < 3; ++i)
        n[i] = f32(double(n[i]) * scale);
}

const float* inverseTransposeOf(GLContextRecord* ctx)
{
    return ctx->state.matrices.currentModelview->inverseTranspose.matrix;
}

// Records already lit need no normal; while the batch is clipped, only the records a lighting
// mark stage chose (their needs differ from vertexNeeds) get one.
bool needsNormal(const PipelineFields& p, const VertexRecord* v)
{
    if ((v->has & (VertexHas::FrontColor | VertexHas::BackColor)) != 0)
        return false;
    return p.batchUnclipped != 0 || v->needs != p.vertexNeeds;
}

template <bool PlaneTerm>
void transformNormals(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    const PipelineFields& p = ctx->pipe;
    const float* it = inverseTransposeOf(ctx);
    const bool normalise = ctx->state.enables.normalize != 0;
    for (VertexRecord* v = first; v < first + count; ++v) {
        if (!needsNormal(p, v))
            continue;
        double d = 0.0;
        if constexpr (PlaneTerm) {
            const float* n = v->normal;
            const float* o = v->object;
            d = f32(-(double(o[0]) * n[0] + double(o[1]) * n[1] + double(o[2]) * n[2]));
        }
        float out[3];
        eyeNormal(it, v->normal, d, out);
        if (normalise)
            normaliseUnlessUnit(out);
        v->normal[0] = out[0];
        v->normal[1] = out[1];
        v->normal[2] = out[2];
        v->has |= VertexHas::EyeNormal;
    }
}

// Folds the codes of the records carried over from the last batch into a result word.
uint32_t foldCarried(const PipelineFields& p, uint32_t result)
{
    if (p.firstNewVertex == 0)
        return result;
    uint32_t carriedAnd = 0xFFFFFFFFu, carriedOr = 0;
    for (int32_t i = 0; i < p.firstNewVertex; ++i) {
        carriedAnd &= p.vertexBuffer[i].clipCode;
        carriedOr |= p.vertexBuffer[i].clipCode;
    }
    return (((result >> 16) & carriedAnd) << 16) | ((result | carriedOr) & 0xFFFFu);
}

}  // namespace

uint32_t __glTransformBatchGeneral(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::General, false, true>(ctx, record);
}
uint32_t __glTransformBatchGeneralNoClip(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::General, false, false>(ctx, record);
}
uint32_t __glTransformBatchAffine(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Affine, false, true>(ctx, record);
}
uint32_t __glTransformBatchAffineNoClip(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Affine, false, false>(ctx, record);
}
uint32_t __glTransformBatchAffineXY(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::AffineXY, false, true>(ctx, record);
}
uint32_t __glTransformBatchAffineXYNoClip(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::AffineXY, false, false>(ctx, record);
}
uint32_t __glTransformBatchScaleTranslate(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::ScaleTranslate, false, true>(ctx, record);
}
uint32_t __glTransformBatchScaleTranslateNoClip(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::ScaleTranslate, false, false>(ctx, record);
}
uint32_t __glTransformBatchIdentity(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Identity, false, true>(ctx, record);
}
uint32_t __glTransformBatchPerspective(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Perspective, false, true>(ctx, record);
}
uint32_t __glTransformBatchPerspectiveNoClip(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Perspective, false, false>(ctx, record);
}
uint32_t __glTransformBatch4DGeneral(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::General, true, true>(ctx, record);
}
uint32_t __glTransformBatch4DAffine(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Affine, true, true>(ctx, record);
}
uint32_t __glTransformBatch4DAffineXY(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::AffineXY, true, true>(ctx, record);
}
uint32_t __glTransformBatch4DScaleTranslate(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::ScaleTranslate, true, true>(ctx, record);
}
uint32_t __glTransformBatch4DIdentity(GLContextRecord* ctx, MatrixRecord* record)
{
    return transformBatch<Kind::Identity, true, true>(ctx, record);
}

uint32_t __glTransformBatch4D(GLContextRecord* ctx)
{
    ctx->pipe.compositeIsAffine = 0;
    MatrixRecord* composite = ctx->state.matrices.compositeMatrix;
    return foldCarried(ctx->pipe, composite->batchTransform4D(ctx, composite));
}

uint32_t __glFoldCarriedClipCodes(GLContextRecord* ctx, uint32_t result)
{
    return foldCarried(ctx->pipe, result);
}

void __glTransformNormals(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    transformNormals<true>(ctx, first, count);
}

void __glTransformNormals3x3(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    transformNormals<false>(ctx, first, count);
}

void __glComputeEyeNormal(GLContextRecord* ctx, VertexRecord* record)
{
    const float* n = record->normal;
    const float* o = record->object;
    double d = f32(-(double(o[0]) * n[0] + double(o[1]) * n[1] + double(o[2]) * n[2]));
    if ((ctx->pipe.vertexSizeBits & 4) != 0)
        d = f32(d / o[3]);
    float out[3];
    eyeNormal(inverseTransposeOf(ctx), n, d, out);
    if (ctx->state.enables.normalize != 0)
        normaliseUnlessUnit(out);
    record->normal[0] = out[0];
    record->normal[1] = out[1];
    record->normal[2] = out[2];
    record->has |= VertexHas::EyeNormal;
}
